/*
 * Rolls a new state every frame for both objects together, refusing a change until the current
 * state has lasted flickerHoldSeconds.
 */
#include "game/interaction/LampMercanie.h"

#include "engine/core/World.h"
#include "game/events/ComfortOptions.h"

namespace game {

void LampMercanie::onUpdate() {
    held_ += world().time().deltaTime;
    _rang = world().random().range(0, 2000);
    // With speed 200, a roll of 150 darkens a normal lamp and lights a reversed one.
    bool lit = revers ? _rang < speed : _rang >= speed;
    if (lit != lit_ && held_ < ComfortOptions::flickerHoldSeconds()) lit = lit_;
    if (lit != lit_) held_ = 0;
    lit_ = lit;
    if (engine::SceneObject* o = Point_Lite.get()) o->setActive(lit);
    if (engine::SceneObject* o = _lampcolor.get()) o->setActive(lit);
}

}  // namespace game
