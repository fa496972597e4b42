/*
 * Switches scene objects, bodies and events when tagged colliders cross a volume. The handlers
 * filter by tag, and most of the work then goes through setAllActive, which applies one state to a
 * whole list. Some components switch one way on entry, others undo it on exit, and ActiveZone adds
 * delayed changes through routines that run until the player dies. Several set their lists to the
 * waiting state in onStart, so what the scene was saved with does not matter for them.
 */
#include "game/events/VolumeTriggers.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/FPSCharControlerPlayer.h"

namespace game {

namespace {
bool isPlayer(const engine::Collider& c) { return c.compareTag("Player"); }
}  // namespace

// Entries that are unset or whose object is gone are skipped, so a list may outlive some of its
// objects.
void setAllActive(const ObjectList& list, bool active) {
    for (const auto& r : list)
        if (engine::SceneObject* o = r.get()) o->setActive(active);
}

// ---- ActiveZone ----

void ActiveZone::onTriggerEnter(engine::Collider& other) {
    if (!isPlayer(other)) return;
    // The immediate lists are switched on first and off second, so an object in both ends up off.
    setAllActive(_onActive, true);
    setAllActive(_OffActive, false);
    startRoutine("ActOnTimer", ActOnTimer());
    startRoutine("ActOffTimer", ActOffTimer());
}

// After the delay it switches the list on again every frame, so an object that something else
// turns off comes back. The loop has no end of its own; onUpdate stops it at the player's death.
engine::Routine ActiveZone::ActOnTimer() {
    co_await engine::seconds(_timeOn);
    for (;;) {
        setAllActive(_onActiOnTimer, true);
        co_await engine::nextFrame();
    }
}

// Switches off one object per frame, so a list of ten takes ten frames. It makes a single pass: an
// object also listed in _onActiOnTimer is turned on again once the other routine is past its
// delay.
engine::Routine ActiveZone::ActOffTimer() {
    co_await engine::seconds(_timeOff);
    for (size_t i = 0; i < _offActiOnTimer.size(); ++i) {
        if (engine::SceneObject* o = _offActiOnTimer[i].get()) o->setActive(false);
        co_await engine::nextFrame();
    }
}

void ActiveZone::onUpdate() {
    // Drops delays still pending and ends the repeated switching; objects already switched keep
    // their state.
    if (FPSCharControlerPlayer::_playerdead) stopRoutines();
}

// These two ops apply the timed lists at once, without a delay. ActiveOnTime makes one pass
// instead of repeating, and DeActiveOnTime does the whole list in one frame.
void ActiveZone::ActiveOnTime() { setAllActive(_onActiOnTimer, true); }
void ActiveZone::DeActiveOnTime() { setAllActive(_offActiOnTimer, false); }

// ---- ActiveObject, ActiveSobitie ----

void ActiveObject::onStart() { setAllActive(_onActive, false); }
// One way: leaving the volume changes nothing, and a further entry applies the same states again.
void ActiveObject::onTriggerEnter(engine::Collider& other) {
    if (!isPlayer(other)) return;
    setAllActive(_onActive, true);
    setAllActive(_OffActive, false);
}
// Switches the _destroiObj list on; despite the names, nothing is removed here.
void ActiveObject::DestrOb() { setAllActive(_destroiObj, true); }

// Starting through DeActive puts both lists in the waiting state: _onActive off and _destroiObj
// on.
void ActiveSobitie::onStart() { DeActive(); }
void ActiveSobitie::onTriggerEnter(engine::Collider& other) {
    if (isPlayer(other)) ActiveOn();
}
// The exact reverse of DeActive. There is no exit handler, so the change stays until DeActive is
// run, for example as an op.
void ActiveSobitie::ActiveOn() {
    setAllActive(_onActive, true);
    setAllActive(_destroiObj, false);
}
void ActiveSobitie::DeActive() {
    setAllActive(_onActive, false);
    setAllActive(_destroiObj, true);
}

// ---- while inside ----

void ActiveLight::onStart() { setAllActive(_onActive, false); }
void ActiveLight::onTriggerEnter(engine::Collider& other) {
    if (isPlayer(other)) setAllActive(_onActive, true);
}
// Undoes the entry, so the list is on only while the player is inside; ActiveDeActiveObj below
// follows the same pattern.
void ActiveLight::onTriggerExit(engine::Collider& other) {
    if (isPlayer(other)) setAllActive(_onActive, false);
}

void ActiveDeActiveObj::onStart() { setAllActive(_activeObj, false); }
void ActiveDeActiveObj::onTriggerEnter(engine::Collider& other) {
    if (isPlayer(other)) setAllActive(_activeObj, true);
}
void ActiveDeActiveObj::onTriggerExit(engine::Collider& other) {
    if (isPlayer(other)) setAllActive(_activeObj, false);
}

void OBJLightLook::onStart() {
    if (engine::SceneObject* o = _lightObj.get()) o->setActive(false);
}
void OBJLightLook::onTriggerEnter(engine::Collider& other) {
    // The same while-inside rule for a single object; an unset reference makes entry and exit do
    // nothing.
    if (engine::SceneObject* o = _lightObj.get(); o && isPlayer(other)) o->setActive(true);
}
void OBJLightLook::onTriggerExit(engine::Collider& other) {
    if (engine::SceneObject* o = _lightObj.get(); o && isPlayer(other)) o->setActive(false);
}

// ---- RigBodyActiv ----

void RigBodyActiv::onStart() {
    _rigbody = getComponent<engine::Rigidbody>();
    // Kinematic bodies ignore gravity and forces, so the object hangs in place until the player
    // enters.
    if (engine::Rigidbody* rb = _rigbody.get()) rb->isKinematic = true;
}
void RigBodyActiv::onTriggerEnter(engine::Collider& other) {
    if (!isPlayer(other)) return;
    if (engine::Rigidbody* rb = _rigbody.get()) {
        rb->isKinematic = false;
        // A body that was held still may be asleep, and waking it lets the fall begin at once.
        rb->wakeUp();
    }
}

// ---- events ----

void ActiveEventOnTriger::onTriggerEnter(engine::Collider& other) {
    // Accepts objects tagged "DragDrop" as well as the player, so a carried thing can set off the
    // event too.
    if (!other.compareTag("Player") && !other.compareTag("DragDrop")) return;
    engine::logInfo("Открыто");
    _event.invoke();
}
void ActiveEventOnTriger::onTriggerExit(engine::Collider& other) {
    if (!other.compareTag("Player") && !other.compareTag("DragDrop")) return;
    engine::logInfo("Close");
    // Invokes the same event as the entry does, which suits a target that toggles: bound to a
    // switch that is off, it turns on at the entry and off at the exit.
    _event.invoke();
}

void Reaction::onTriggerEnter(engine::Collider& other) {
    if (isPlayer(other)) React();
}
void Reaction::React() {
    // The removal is requested before the event is invoked, so destroy must leave this component
    // alive until React returns. With _NoDestroy the object stays and reacts to every further
    // entry.
    if (_chousedistr == ChouseDistr::_Destroy) world().destroy(object());
    if (!m_MyEvent.empty()) m_MyEvent.invoke();
}

// Ties member names to the strings the registry uses; an op listed here, such as React or DestrOb,
// can be run without a volume being entered. RigBodyActiv has nothing to set but is still
// registered by name.
void describeVolumeTriggers(engine::Registry& r) {
    r.type<ActiveZone>("ActiveZone", [](engine::TypeBuilder<ActiveZone>& t) {
        t.field("_onActive", &ActiveZone::_onActive)
            .field("_OffActive", &ActiveZone::_OffActive)
            .field("_destroiObj", &ActiveZone::_destroiObj)
            .field("_timeOn", &ActiveZone::_timeOn)
            .field("_onActiOnTimer", &ActiveZone::_onActiOnTimer)
            .field("_timeOff", &ActiveZone::_timeOff)
            .field("_offActiOnTimer", &ActiveZone::_offActiOnTimer)
            .op("ActiveOnTime", &ActiveZone::ActiveOnTime)
            .op("DeActiveOnTime", &ActiveZone::DeActiveOnTime);
    });
    r.type<ActiveObject>("ActiveObject", [](engine::TypeBuilder<ActiveObject>& t) {
        t.field("_onActive", &ActiveObject::_onActive)
            .field("_OffActive", &ActiveObject::_OffActive)
            .field("_destroiObj", &ActiveObject::_destroiObj)
            .op("DestrOb", &ActiveObject::DestrOb);
    });
    r.type<ActiveSobitie>("ActiveSobitie", [](engine::TypeBuilder<ActiveSobitie>& t) {
        t.field("_onActive", &ActiveSobitie::_onActive)
            .field("_destroiObj", &ActiveSobitie::_destroiObj)
            .op("ActiveOn", &ActiveSobitie::ActiveOn)
            .op("DeActive", &ActiveSobitie::DeActive);
    });
    r.type<ActiveLight>("ActiveLight", [](engine::TypeBuilder<ActiveLight>& t) { t.field("_onActive", &ActiveLight::_onActive); });
    r.type<ActiveDeActiveObj>("ActiveDeActiveObj",
                              [](engine::TypeBuilder<ActiveDeActiveObj>& t) { t.field("_activeObj", &ActiveDeActiveObj::_activeObj); });
    r.type<OBJLightLook>("OBJLightLook", [](engine::TypeBuilder<OBJLightLook>& t) { t.field("_lightObj", &OBJLightLook::_lightObj); });
    r.type<RigBodyActiv>("RigBodyActiv", [](engine::TypeBuilder<RigBodyActiv>&) {});
    r.type<ActiveEventOnTriger>("ActiveEventOnTriger",
                                [](engine::TypeBuilder<ActiveEventOnTriger>& t) { t.field("_event", &ActiveEventOnTriger::_event); });
    // Registered ahead of Reaction, whose _chousedistr field has this type.
    r.enumeration<ChouseDistr>("ChouseDistr", {{"_NoDestroy", ChouseDistr::_NoDestroy}, {"_Destroy", ChouseDistr::_Destroy}});
    r.type<Reaction>("Reaction", [](engine::TypeBuilder<Reaction>& t) {
        t.field("_chousedistr", &Reaction::_chousedistr).field("m_MyEvent", &Reaction::m_MyEvent).op("React", &Reaction::React);
    });
}

}  // namespace game
