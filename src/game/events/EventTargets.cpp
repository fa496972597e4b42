/*
 * Small components that events call by name to switch objects, animations, sounds, physics bodies
 * and door keys. ActSobitie and ActivMany keep an `_active` flag, so repeated calls alternate
 * between ActiveOn and ActiveOff unless `_onTime` is set. ActivEventRigBody releases bodies and
 * can freeze them again by timer, while the remaining ones act in one direction.
 * describeEventTargets registers their settings and the operations open to callers.
 */
#include "game/events/EventTargets.h"

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/interaction/InventDoorKeys.h"

namespace game {

// ---- ActSobitie ----

void ActSobitie::onStart() { _asurs = getComponent<engine::AudioSource>(); }

void ActSobitie::DeistvieActive() {
    // With `_onTime` set, every call runs ActiveOn and `_active` is left alone; unlike ActivMany,
    // repeated calls are not blocked.
    if (_onTime) return ActiveOn();
    _active = !_active;
    if (_active) ActiveOn();
    else ActiveOff();
}

void ActSobitie::ActiveOn() {
    if (engine::Animator* a = _anim.get()) a->SetBool("ActiveAnimOn", true);
    if (engine::AudioSource* s = _asurs.get(); s && _activclip) s->PlayOneShot(_activclip);
    // The list works in reverse: its objects are off while this component is on, and ActiveOff
    // brings them back.
    setAllActive(_deactivObj, false);
}

void ActSobitie::ActiveOff() {
    if (engine::Animator* a = _anim.get()) a->SetBool("ActiveAnimOn", false);
    if (engine::AudioSource* s = _asurs.get(); s && _deactivClip) s->PlayOneShot(_deactivClip);
    setAllActive(_deactivObj, true);
}

// ---- ActivEvent ----

void ActivEvent::ActiveOn() {
    if (_activclip)
        if (auto* s = getComponent<engine::AudioSource>()) s->PlayOneShot(_activclip);
    setAllActive(_Active, true);
    // Applied last, so an object listed in both arrays ends up inactive.
    setAllActive(_deactivObj, false);
}

// ---- ActivEventRigBody ----

void ActivEventRigBody::ActiveOn() {
    for (const auto& r : _Active) {
        engine::SceneObject* o = r.get();
        // Empty entries in the list are skipped, and so are objects without a Rigidbody.
        if (!o) continue;
        if (auto* rb = o->getComponent<engine::Rigidbody>()) {
            // A kinematic body ignores gravity and forces. Once released it is also woken, since a
            // sleeping body could hang in place until something touched it.
            rb->isKinematic = false;
            rb->wakeUp();
        }
    }
    // The name matches the op registered below, so a rename has to change both.
    if (_deactivOn) invoke("Deactiv", _deactiveTime);
}

void ActivEventRigBody::Deactiv() {
    // Tested again because Deactiv can also be called directly as an op, without ActiveOn.
    if (!_deactivOn) return;
    for (const auto& r : _Active) {
        engine::SceneObject* o = r.get();
        if (!o) continue;
        if (auto* rb = o->getComponent<engine::Rigidbody>()) {
            // Frozen before its collider goes off, so the body stays where it landed instead of
            // falling through the floor.
            rb->isKinematic = true;
            if (auto* c = o->getComponent<engine::Collider>()) c->setEnabled(false);
        }
        // Outside the Rigidbody test, so a listed object without a body is destroyed too. With
        // `_deactiveTime` at 3, it goes 7 s after ActiveOn.
        if (_destroy) world().destroy(*o, 4.0f);
    }
}

// ---- ActivMany ----

void ActivMany::onStart() { _asurs = getComponent<engine::AudioSource>(); }

void ActivMany::ActionActive() {
    if (_onTime) {
        // The first call sets the latch and runs ActiveOn; later calls do nothing, so the key and
        // the sound are given once.
        if (_ontimeOk) return;
        _ontimeOk = true;
        return ActiveOn();
    }
    _active = !_active;
    if (_active) ActiveOn();
    else ActiveOff();
}

void ActivMany::ActiveOn() {
    if (engine::Animator* a = _anim.get()) a->SetBool("ActiveAnimOn", true);
    if (engine::AudioSource* s = _asurs.get()) {
        // Stopping first restarts the clip from its beginning when calls follow quickly. ActiveOff
        // plays the same source, so both directions sound alike.
        s->Stop();
        s->Play();
    }
    // An index of 0 or less means no key. ActiveOff does not take the key back.
    if (_keyIndex > 0) InventDoorKeys::setKey(_keyIndex, true);
}

void ActivMany::ActiveOff() {
    if (engine::Animator* a = _anim.get()) a->SetBool("ActiveAnimOn", false);
    if (engine::AudioSource* s = _asurs.get()) {
        s->Stop();
        s->Play();
    }
}

// ---- small ones ----

void ActiveteKey::KeyActiv() { InventDoorKeys::setKey(_keyID, true); }

// Forces the collider off at the start whatever the scene has set, so it stays off until CollOn is
// called.
void ColliderOn::onStart() {
    if (engine::Collider* c = _colobj.get()) c->setEnabled(false);
}
void ColliderOn::CollOn() {
    if (engine::Collider* c = _colobj.get()) c->setEnabled(true);
}

// ActiveOn and ActiveOff of ActSobitie and ActivMany are not registered, so callers by name go
// through the toggling methods and cannot put `_active` out of step. The quoted names are what
// scenes and events refer to, so changing one breaks those that use it.
void describeEventTargets(engine::Registry& r) {
    r.type<ActSobitie>("ActSobitie", [](engine::TypeBuilder<ActSobitie>& t) {
        t.field("_anim", &ActSobitie::_anim)
            .field("_deactivObj", &ActSobitie::_deactivObj)
            .field("_activclip", &ActSobitie::_activclip)
            .field("_deactivClip", &ActSobitie::_deactivClip)
            .field("_onTime", &ActSobitie::_onTime)
            .op("DeistvieActive", &ActSobitie::DeistvieActive);
    });
    r.type<ActivEvent>("ActivEvent", [](engine::TypeBuilder<ActivEvent>& t) {
        t.field("_deactivObj", &ActivEvent::_deactivObj)
            .field("_Active", &ActivEvent::_Active)
            .field("_activclip", &ActivEvent::_activclip)
            .field("_deactivClip", &ActivEvent::_deactivClip)
            .op("ActiveOn", &ActivEvent::ActiveOn);
    });
    r.type<ActivEventRigBody>("ActivEventRigBody", [](engine::TypeBuilder<ActivEventRigBody>& t) {
        t.field("_Active", &ActivEventRigBody::_Active)
            .field("_deactivOn", &ActivEventRigBody::_deactivOn)
            .field("_destroy", &ActivEventRigBody::_destroy)
            .field("_deactiveTime", &ActivEventRigBody::_deactiveTime)
            .op("ActiveOn", &ActivEventRigBody::ActiveOn)
            .op("Deactiv", &ActivEventRigBody::Deactiv);
    });
    r.type<ActivMany>("ActivMany", [](engine::TypeBuilder<ActivMany>& t) {
        t.field("_anim", &ActivMany::_anim)
            .field("_deactivObj", &ActivMany::_deactivObj)
            .field("_onTime", &ActivMany::_onTime)
            .field("_keyIndex", &ActivMany::_keyIndex)
            .field("_event", &ActivMany::_event)
            .op("ActionActive", &ActivMany::ActionActive);
    });
    r.type<ActiveteKey>("ActiveteKey", [](engine::TypeBuilder<ActiveteKey>& t) {
        t.field("_keyID", &ActiveteKey::_keyID).op("KeyActiv", &ActiveteKey::KeyActiv);
    });
    r.type<ColliderOn>("ColliderOn", [](engine::TypeBuilder<ColliderOn>& t) {
        t.field("_colobj", &ColliderOn::_colobj).op("CollOn", &ColliderOn::CollOn);
    });
}

}  // namespace game
