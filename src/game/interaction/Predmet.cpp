/*
 * Pushes a clicked prop with a force of 500 against its own forward axis and turns its gravity on,
 * or turns a prop about Y at every physics step.
 */
#include "game/interaction/Predmet.h"

#include "engine/physics/Rigidbody.h"

namespace game {

void PredmetForce::onCreate() { _rigbody = getComponent<engine::Rigidbody>(); }

void PredmetForce::onPointerDown(const engine::PointerEvent&) {
    if (engine::Rigidbody* rb = _rigbody.get()) {
        rb->addForce(-500.0f * transform().forward());
        rb->useGravity = true;
    }
}

void PredmetRotate::onFixedUpdate() { transform().rotate(engine::Vec3(0, _speedRotate, 0)); }

}  // namespace game
