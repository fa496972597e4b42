/*
 * Moves doors and drawers, tests their keys and runs a few simpler locks. The main path starts in
 * Reaction(), called in each frame the inspection ray meets the object: a press goes to ZamokOk(),
 * which settles doorActiv, and an unlocked object then gets one of four movement routines. These
 * share i, the opening reached so far, and _open, so a movement cut short can go on from where it
 * stopped. stopMoving() must come before a new routine, since two at once would both change i and
 * the transform. The smaller components keep their own state.
 */
#include "game/interaction/SkaffDoorOpen.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/Links.h"
#include "game/interaction/ActivHand.h"
#include "game/interaction/InventDoorKeys.h"
#include "game/interaction/Item.h"
#include "game/interaction/ListenSaund.h"
#include "game/ui/FixedButton.h"

namespace game {

namespace {
// These must match the names given to startRoutine() in Reaction(); a movement missing here would
// run on through stopMoving().
const char* const kMoves[] = {"OpenDoor", "CloseDoor", "Openjshik", "Closejshik"};

// Trigger colliders are passed over, so the volume that feeds onTriggerEnter() stays on when a
// fully open door loses its solid collider. Returns null when the object has only triggers or no
// collider.
engine::Collider* solidCollider(const engine::SceneObject& o) {
    for (auto* c : o.getComponents<engine::Collider>())
        if (!c->isTrigger) return c;
    return nullptr;
}
}  // namespace

// ---- SkaffDoorOpen ----

void SkaffDoorOpen::onCreate() {
    // Replaces whatever _speed holds, so the default of 120 in the class is not the speed in play.
    _speed = 125;
    _item = getComponent<Item>();
    _androidOFF = links::keyboardMode(links::menu(world()));
    _fibutton = links::componentAt<FixedButton>(world(), "Hand_Take");
    _asurs = getComponent<engine::AudioSource>();
    // A door without its own source plays through the one on its parent, if there is any.
    if (!_asurs)
        if (engine::SceneObject* p = object().parent()) _asurs = p->getComponent<engine::AudioSource>();
    _listner = world().findObjectOfType<ListenSaund>();
}

void SkaffDoorOpen::onStart() { _speed = 125; }

// Acts once for each press: _pushButn is set when a movement starts and cleared only by a call
// that finds the button up. A locked door leaves it clear, so ZamokOk() runs again in every frame
// the button stays down.
void SkaffDoorOpen::Reaction() {
    // A door that may not close again takes no more input once open, and the hand sign is lowered.
    if (_open && _notClose) {
        ActivHand::_BoolHActive = false;
        return;
    }
    ActivHand::_BoolHActive = true;
    // The input mode in force now, and the take button of the hand layout shown now (both can
    // change while playing).
    _androidOFF = links::keyboardMode(links::menu(world()));
    const bool pressed = _androidOFF ? engine::input(world()).getKey(engine::Key::E)
                                     : links::held(links::shownNamed(world(), _fibutton, "Hand_Take"));
    GG = pressed;
    if (!_pushButn && pressed) {
        ZamokOk();
        if (doorActiv) {
            _pushButn = true;
            // A press may come while the door still moves, so the running routine has to end
            // before the opposite one starts.
            stopMoving();
            if (_door) {
                if (_open) startRoutine("CloseDoor", CloseDoor());
                else startRoutine("OpenDoor", OpenDoor());
            } else {
                if (_open) startRoutine("Closejshik", Closejshik());
                else startRoutine("Openjshik", Openjshik());
            }
        }
    }
    // The locked sign lasts while the button is held and goes at the first call that finds it
    // released.
    if (!pressed) {
        ActivHand::_BoolZamok = false;
        _pushButn = false;
    }
}

// Settles doorActiv and the hand flags. An electric lock reads its key flag each time and can lock
// again; another lock, once open, returns early and never asks for its key again. Reaction() reads
// doorActiv right after this call, so each path must leave it correct.
void SkaffDoorOpen::ZamokOk() {
    const Item* it = _item.get();
    if (it && it->_choseMove == ChouseMove::Electr_zamok) {
        // The electric lock is tested at every press: switching the power off locks it again.
        if (!InventDoorKeys::key(ZamokIndex)) {
            ActivHand::_BoolHActive = false;
            ActivHand::_BoolZamokEL = true;
            doorActiv = false;
            return;
        }
        ActivHand::_BoolHActive = true;
        doorActiv = true;
        ActivHand::_BoolZamokEL = false;
        return;
    }
    if (doorActiv) return;
    if (!InventDoorKeys::key(ZamokIndex)) {
        ActivHand::_BoolHActive = false;
        ActivHand::_BoolZamok = true;
        doorActiv = false;
        return;
    }
    // _useEvent is cleared with the first unlock, so _event fires once. doorActiv is set in the
    // same call, so the movement starts at once and does not wait for _eventwaiteTime.
    if (_useEvent) {
        _event.invoke();
        invoke("WaitEvent", _eventwaiteTime);
        _useEvent = false;
        doorActiv = true;
        return;
    }
    ActivHand::_BoolHActive = true;
    doorActiv = true;
    ActivHand::_BoolZamok = false;
}

void SkaffDoorOpen::WaitEvent() { _useEvent = false; }

void SkaffDoorOpen::stopMoving() {
    for (const char* n : kMoves) stopRoutines(n);
}

void SkaffDoorOpen::noise() {
    // Searched again while empty, because the listener may not have been in the scene yet in
    // onCreate().
    if (!_listner) _listner = world().findObjectOfType<ListenSaund>();
    if (ListenSaund* l = _listner.get()) l->ChangPosition(transform().position(), _distansSaund);
}

// A negative k turns into a huge size_t and fails the same bounds test as one past the end. A
// missing source, slot or clip just means silence.
void SkaffDoorOpen::playClip(int k) {
    engine::AudioSource* s = _asurs.get();
    if (s && size_t(k) < _audioClip.size() && _audioClip[size_t(k)]) s->PlayOneShot(_audioClip[size_t(k)]);
}

// A unit vector, so multiplying it by a step gives degrees or metres directly. Each kind reads
// only its own setting: _XRotate for a hinged door, _xPosition for a drawer.
engine::Vec3 SkaffDoorOpen::axis() const {
    if (_door) return _XRotate ? engine::Vec3(1, 0, 0) : engine::Vec3(0, 1, 0);
    return _xPosition ? engine::Vec3(1, 0, 0) : engine::Vec3(0, 0, 1);
}

// Adds speed times frame time to i and turns the door by the same step. At 125 degrees per second
// and frames of 0.1 s the step is 12.5: i is 87.5 after seven steps and 100 after the eighth,
// which is then cut back to 90.
engine::Routine SkaffDoorOpen::OpenDoor() {
    if (_asurs) {
        playClip(1);
        noise();
    }
    const float sign = _invertDoor ? -1.0f : 1.0f;
    for (;;) {
        if (!(i < float(_angldoor))) {
            _opennow = false;
            co_return;
        }
        _opennow = true;
        const float d = _speed * world().time().deltaTime;
        i += d;
        transform().rotate(axis() * (sign * d));
        // This test and the next one need the overshoot, so both stand before i is set back to
        // _angldoor.
        if (_colliderOff && i > float(_angldoor))
            if (engine::Collider* c = solidCollider(object())) c->setEnabled(false);
        if (i > float(_angldoor)) {
            const float f = sign * float(_angldoor);
            // An absolute angle replaces the sum of the steps, so rounding and overshoot do not
            // build up. The other two angles become 0, which means the closed pose has to be zero
            // local rotation.
            transform().setLocalEulerAngles(_XRotate ? engine::Vec3(f, 0, 0) : engine::Vec3(0, f, 0));
            i = float(_angldoor);
        }
        // Set from the first step on, not at the end, so a press in mid-swing picks CloseDoor(),
        // which starts from the current i.
        _open = true;
        co_await engine::nextFrame();
    }
}

// Runs i back to 0 with the sign of the turn reversed. It starts from the current i, so a door
// stopped at 40 degrees turns back only those 40.
engine::Routine SkaffDoorOpen::CloseDoor() {
    noise();
    if (_notClose && i > 85) {
        _opennow = false;
        co_return;
    }
    playClip(0);
    const float sign = _invertDoor ? -1.0f : 1.0f;
    for (;;) {
        if (!(i > 0)) {
            _opennow = false;
            co_return;
        }
        const float d = _speed * world().time().deltaTime;
        i -= d;
        transform().rotate(axis() * (-sign * d));
        // From i = 5 a step of 12.5 gives -7.5; the pose is then set to exactly zero rotation and
        // i to 0, and the next pass ends the routine.
        if (i < 0) {
            transform().setLocalEulerAngles(engine::Vec3(0, 0, 0));
            i = 0;
        }
        _open = false;
        co_await engine::nextFrame();
    }
}

// For a drawer i counts metres. The factor 0.01 turns a _speed of 125 into 1.25 m/s, so the
// default 0.5 m takes about 0.4 s.
engine::Routine SkaffDoorOpen::Openjshik() {
    playClip(0);
    noise();
    const engine::Vec3 ax = axis();
    for (;;) {
        if (i < _positionLeght) {
            _opennow = true;
            const float d = _speed * 0.01f * world().time().deltaTime;
            i += d;
            engine::Transform& t = transform();
            // localPosition is measured in the parent's space, so the axis is first turned by the
            // drawer's own rotation; without that a rotated drawer would slide off sideways.
            t.setLocalPosition(t.localPosition() + t.localRotation() * (ax * d));
            _open = true;
            co_await engine::nextFrame();
            continue;
        }
        engine::Transform& t = transform();
        const float along = _xPosition ? t.localPosition().x : t.localPosition().z;
        // The overshoot is corrected one pass after the last step. With frames of 0.03 s the step
        // is 0.0375, so fourteen steps give 0.525 and this sets the drawer back to 0.5.
        if (along >= _positionLeght) {
            // The other two coordinates become 0, so a drawer's closed place has to be the origin
            // of its parent.
            t.setLocalPosition(ax * _positionLeght);
            i = _positionLeght;
        }
        _opennow = false;
        co_return;
    }
}

// Undoes the slide of Openjshik() from the current i. Here the last step itself sets the exact
// closed position, as soon as i is 0 or less.
engine::Routine SkaffDoorOpen::Closejshik() {
    playClip(1);
    noise();
    const engine::Vec3 ax = axis();
    for (;;) {
        if (!(i > 0)) {
            _opennow = false;
            co_return;
        }
        const float d = _speed * 0.01f * world().time().deltaTime;
        i -= d;
        engine::Transform& t = transform();
        t.setLocalPosition(t.localPosition() - t.localRotation() * (ax * d));
        if (i <= 0) {
            t.setLocalPosition(engine::Vec3(0, 0, 0));
            i = 0;
        }
        _open = false;
        co_await engine::nextFrame();
    }
}

// Something in the way stops the movement, apart from the two tags and two layers let through
// here. i and _open keep their values, so the next press starts the opposite movement from this
// position.
void SkaffDoorOpen::onTriggerEnter(engine::Collider& other) {
    const engine::SceneObject& o = other.object();
    if (o.compareTag("ScrimPugalo") || o.compareTag("KeyObjOffset")) return;
    const engine::Project& p = world().project();
    const int layer = o.layer();
    if (layer == p.layerIndex("Ignore Raycast") || (layer >= 0 && layer == p.layerIndex("Wall"))) return;
    stopMoving();
}

// ---- DverOpen1 ----

void DverOpen1::onCreate() {
    _player = links::player(world());
    _anim = getComponent<engine::Animator>();
}

// The distance is measured anew each frame and counts as too far while the door or the player is
// missing. The use key is also read here, so a door unlocked by pointing at it can be worked
// without a new pointer event.
void DverOpen1::onUpdate() {
    if (!_player) _player = links::player(world());
    const engine::SceneObject* door = DoorObj.get();
    const engine::SceneObject* p = _player.get();
    distansOk = door && p && glm::distance(door->transform().position(), p->transform().position()) <= _MaxDistance;
    doorOpnClose();
}

void DverOpen1::doorOpnClose() {
    engine::Animator* a = _anim.get();
    // The animator's own "OpenClose" value is the only record of the door's state; each press
    // flips it.
    if (a && doorActiv && engine::input(world()).getKeyDown(engine::Key::E)) a->SetBool("OpenClose", !a->GetBool("OpenClose"));
}

// The key flag is read when the pointer comes onto the door, so a key gained while already
// pointing counts from the next entry. Leaving clears doorActiv, and E then does nothing.
void DverOpen1::actKartinka() {
    if (ok) {
        if (InventDoorKeys::key(ZamokIndex)) {
            ActivHand::_BoolHActive = true;
            doorActiv = true;
            doorOpnClose();
        } else {
            ActivHand::_BoolZamok = true;
            doorActiv = false;
        }
    } else {
        ActivHand::_BoolHActive = false;
        ActivHand::_BoolZamok = false;
        doorActiv = false;
    }
}

void DverOpen1::onPointerEnter(const engine::PointerEvent&) {
    // The distance only decides whether an entry counts; onPointerExit() has no such test, so the
    // signs can be lowered from anywhere.
    if (!distansOk) return;
    ok = true;
    actKartinka();
}

void DverOpen1::onPointerExit(const engine::PointerEvent&) {
    ok = false;
    actKartinka();
}

// ---- KeyDoor ----

void KeyDoor::onCreate() { _player = links::player(world()); }

// The key can be taken when the player is near it and the camera ray meets it first, so an object
// in front of the key blocks it. _MaxDistance serves as both the player's range and the length of
// the ray.
void KeyDoor::onUpdate() {
    engine::World& w = world();
    if (!_player) _player = links::player(w);
    engine::SceneObject* key = KeyObj.get();
    const engine::SceneObject* p = _player.get();
    if (key && p && glm::distance(key->transform().position(), p->transform().position()) <= _MaxDistance) {
        engine::SceneObject* cam = links::mainCamera(w);
        engine::PhysicsWorld* ph = engine::physics(w);
        engine::RaycastHit hit;
        if (cam && ph &&
            ph->raycast(cam->transform().position(), cam->transform().forward(), hit, _MaxDistance, engine::LayerMask::everything())) {
            if (hit.object.get() == key) {
                // Turned each time the key is hit, so the icon keeps facing the camera as the
                // player walks round it.
                if (engine::SceneObject* icon = _handActPictures.get()) icon->transform().lookAt(cam->transform().position());
                KeyActiv = true;
            } else {
                KeyActiv = false;
            }
        }
    } else {
        KeyActiv = false;
    }
    if (engine::SceneObject* icon = _handActPictures.get(); icon && icon->activeSelf() != KeyActiv) icon->setActive(KeyActiv);
    if (KeyActiv && key && engine::input(w).getKeyDown(engine::Key::E)) {
        // keyIndex has to equal the ZamokIndex of the door this key is for, since both index the
        // same flags.
        InventDoorKeys::setKey(keyIndex, true);
        w.destroy(*key);
    }
}

// ---- ZamokOpen, DoorOpenOnEvent ----

void ZamokOpen::onCreate() {
    // A kinematic body is not moved by forces, so the lock hangs in place until EventActiv().
    if (auto* z = zamok.get()) z->isKinematic = true;
    if (auto* d = dushka.get()) d->isKinematic = true;
}

// Hands both parts over to the physics and removes them 1.5 s later, which leaves time to see them
// fall. An unset part is skipped, so a lock made of one body works too.
void ZamokOpen::EventActiv() {
    for (auto* rb : {zamok.get(), dushka.get()}) {
        if (!rb) continue;
        rb->isKinematic = false;
        world().destroy(rb->object(), 1.5f);
    }
}

void DoorOpenOnEvent::onCreate() {
    _anim = getComponent<engine::Animator>();
    _asurs = getComponent<engine::AudioSource>();
}

// Flips between open and closed at each call. _doorOpn changes even without an animator or clips,
// so the calls keep alternating.
void DoorOpenOnEvent::DoorActive() {
    engine::Animator* a = _anim.get();
    engine::AudioSource* s = _asurs.get();
    if (_doorOpn) {
        if (a) a->SetBool("DoorOpen", false);
        if (s && _clipClose) s->PlayOneShot(_clipClose);
        _doorOpn = false;
    } else {
        if (a) a->SetBool("DoorOpen", true);
        if (s && _ClipOpen) s->PlayOneShot(_ClipOpen);
        _doorOpn = true;
    }
}

// The strings are the names by which fields and operations are registered, separate from the C++
// names; renaming a member leaves them as they are.
void describeDoors(engine::Registry& r) {
    r.type<SkaffDoorOpen>("SkaffDoorOpen", [](engine::TypeBuilder<SkaffDoorOpen>& t) {
        t.field("_door", &SkaffDoorOpen::_door)
            .field("_invertDoor", &SkaffDoorOpen::_invertDoor)
            .field("_notClose", &SkaffDoorOpen::_notClose)
            .field("_colliderOff", &SkaffDoorOpen::_colliderOff)
            .field("_XRotate", &SkaffDoorOpen::_XRotate)
            .field("_xPosition", &SkaffDoorOpen::_xPosition)
            .field("_useEvent", &SkaffDoorOpen::_useEvent)
            .field("_eventwaiteTime", &SkaffDoorOpen::_eventwaiteTime)
            .field("_positionLeght", &SkaffDoorOpen::_positionLeght)
            .field("_angldoor", &SkaffDoorOpen::_angldoor)
            .field("_speed", &SkaffDoorOpen::_speed)
            .field("_audioClip", &SkaffDoorOpen::_audioClip)
            .field("i", &SkaffDoorOpen::i)
            .field("_open", &SkaffDoorOpen::_open)
            .field("_opennow", &SkaffDoorOpen::_opennow)
            .field("ZamokIndex", &SkaffDoorOpen::ZamokIndex)
            .field("doorActiv", &SkaffDoorOpen::doorActiv)
            .field("_event", &SkaffDoorOpen::_event)
            .field("_distansSaund", &SkaffDoorOpen::_distansSaund)
            .op("Reaction", &SkaffDoorOpen::Reaction)
            .op("ZamokOk", &SkaffDoorOpen::ZamokOk)
            .op("WaitEvent", &SkaffDoorOpen::WaitEvent);
    });
    r.type<DverOpen1>("DverOpen1", [](engine::TypeBuilder<DverOpen1>& t) {
        t.field("ZamokIndex", &DverOpen1::ZamokIndex)
            .field("_MaxDistance", &DverOpen1::_MaxDistance)
            .field("doorActiv", &DverOpen1::doorActiv)
            .field("DoorObj", &DverOpen1::DoorObj)
            .op("actKartinka", &DverOpen1::actKartinka);
    });
    r.type<KeyDoor>("KeyDoor", [](engine::TypeBuilder<KeyDoor>& t) {
        t.field("keyIndex", &KeyDoor::keyIndex)
            .field("_MaxDistance", &KeyDoor::_MaxDistance)
            .field("KeyActiv", &KeyDoor::KeyActiv)
            .field("KeyObj", &KeyDoor::KeyObj)
            .field("_handActPictures", &KeyDoor::_handActPictures);
    });
    r.type<ZamokOpen>("ZamokOpen", [](engine::TypeBuilder<ZamokOpen>& t) {
        t.field("zamok", &ZamokOpen::zamok).field("dushka", &ZamokOpen::dushka).op("EventActiv", &ZamokOpen::EventActiv);
    });
    r.type<DoorOpenOnEvent>("DoorOpenOnEvent", [](engine::TypeBuilder<DoorOpenOnEvent>& t) {
        t.field("_ClipOpen", &DoorOpenOnEvent::_ClipOpen)
            .field("_clipClose", &DoorOpenOnEvent::_clipClose)
            .field("_doorOpn", &DoorOpenOnEvent::_doorOpn)
            .op("DoorActive", &DoorOpenOnEvent::DoorActive);
    });
    r.type<Electr_Open_Close>("Electr_Open_Close");
}

}  // namespace game
