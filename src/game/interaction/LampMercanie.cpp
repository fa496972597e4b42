#include "game/interaction/LampMercanie.h"

#include "engine/core/World.h"

namespace game {

void LampMercanie::onUpdate() {
    _rang = world().random().range(0, 2000);
    const bool lit = revers ? _rang < speed : _rang >= speed;
    if (engine::SceneObject* o = Point_Lite.get()) o->setActive(lit);
    if (engine::SceneObject* o = _lampcolor.get()) o->setActive(lit);
}

}  // namespace game
