/*
 * Holds the start-up and per-frame work of two independent components, one setting an animator
 * flag once, the other turning its object a little each frame, and registers both.
 */
#include "game/player/Brathe_slip.h"

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace game {

void Brathe_slip::onStart() {
    _anim = object().getComponentInChildren<engine::Animator>();
    if (engine::Animator* a = _anim.get()) a->SetBool("slip", true);
}

void lookforPers::onStart() { _player = world().findWithTag("Player"); }

void lookforPers::onUpdate() {
    engine::SceneObject* p = _player.get();
    if (!p) return;
    const engine::Vec3 to = p->transform().position() - transform().position();
    // At almost the same position there is no direction, and normalizing would divide by zero.
    if (glm::length(to) < 1e-5f) return;
    const engine::Quat target = engine::quatLookRotation(glm::normalize(to));
    // Turns by a share of the remaining angle: 0.06 at a 0.02 s frame. The clamp stops overshoot
    // in frames longer than a third of a second.
    transform().setRotation(glm::slerp(transform().rotation(), target, engine::clamp01(3 * world().time().deltaTime)));
}

void describeSceneHelpers(engine::Registry& r) {
    r.type<Brathe_slip>("Brathe_slip", [](engine::TypeBuilder<Brathe_slip>& t) { t.field("_anim", &Brathe_slip::_anim); });
    r.type<lookforPers>("lookforPers", [](engine::TypeBuilder<lookforPers>& t) { t.field("_player", &lookforPers::_player); });
}

}  // namespace game
