/*
 * Lets the player shove props tagged "Push" by walking into them. The look() routine, started in
 * onCreate(), casts a ray from the camera every 0.02 s and keeps _pushOk and _rigBody up to date;
 * onControllerHit() pushes only while _pushOk is set. When the ray no longer meets such a prop,
 * Deactive() ends the permission.
 */
#include "game/interaction/PushObj.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/Links.h"

namespace game {

void PushObj::onCreate() { startRoutine("look", look()); }

void PushObj::Deactive() {
    _pushOk = false;
    if (engine::Rigidbody* rb = _rigBody.get()) {
        // The body gets mass 1 whatever it had before the push, so pushable props should be set up
        // with mass 1.
        rb->mass = 1;
        _rigBody.reset();
    }
}

engine::Routine PushObj::look() {
    for (;;) {
        engine::World& w = world();
        engine::PhysicsWorld* ph = engine::physics(w);
        // Which camera is the main one changes only with the hierarchy.
        if (camVersion_ != w.hierarchyVersion()) {
            cam_ = links::mainCamera(w);
            camVersion_ = w.hierarchyVersion();
        }
        engine::SceneObject* cam = cam_.get();
        engine::RaycastHit hit;
        if (!ph || !cam || !ph->raycast(cam->transform().position(), cam->transform().forward(), hit, _rayDistance, _maskPush) ||
            !hit.object || !hit.object->compareTag("Push")) {
            Deactive();
        } else if (!_rigBody) {
            if (engine::Collider* c = hit.collider.get()) _rigBody = c->attachedRigidbody();
            _pushOk = true;
        }
        co_await engine::seconds(0.02f);
    }
}

void PushObj::onControllerHit(const engine::ControllerHit& h) {
    engine::SceneObject* o = h.object.get();
    if (!_pushOk || !o || !o->compareTag("Push")) return;
    engine::Collider* c = h.collider.get();
    engine::Rigidbody* rb = c ? c->attachedRigidbody() : nullptr;
    if (!rb) return;
    _rigBody = rb;
    rb->mass = pushMass;
    _force = transform().forward();
    // At a frame time of 0.02 s this is 25 * 0.02 = 0.5 along the player's forward axis for each
    // contact.
    rb->addForce(_force * speedDrag * world().time().deltaTime);
}

}  // namespace game
