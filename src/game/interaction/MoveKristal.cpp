/*
 * Moves its own object along its up axis, turning at the height `_obMove` had on creation and at
 * `_Up` above it.
 */
#include "game/interaction/MoveKristal.h"

#include "engine/core/World.h"

namespace game {

void MoveKristal::onCreate() {
    if (engine::SceneObject* o = _obMove.get()) _startposition = o->transform().position();
}

void MoveKristal::onUpdate() {
    engine::Transform& t = transform();
    const float y = t.position().y;
    const float step = _speed * world().time().deltaTime;
    if (y <= _startposition.y) upbool = false;
    // Height is checked before moving, so the object may overshoot by one step: 0.1 m at 5 m/s and
    // 0.02 s.
    if (y >= _startposition.y + _Up) {
        upbool = true;
        t.translate(-t.up() * step);
    } else {
        t.translate((upbool ? -t.up() : t.up()) * step);
    }
}

}  // namespace game
