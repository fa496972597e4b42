/*
 * Compares the shared health counters every frame, so the lamp goes out by itself once health is
 * back at its starting value.
 */
#include "game/interaction/AptecActive.h"

#include "game/state/AllScore.h"

namespace game {

void AptecActive::onCreate() {
    if (engine::SceneObject* o = _aptekLight.get()) o->setActive(false);
}

void AptecActive::onUpdate() {
    if (engine::SceneObject* o = _aptekLight.get()) o->setActive(AllScore::CurentPlayerHelth < AllScore::StartPlayerHelth);
}

}  // namespace game
