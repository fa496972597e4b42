// MoveKristal: a crystal that bobs up and down above its bottom point.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace game {

class MoveKristal : public engine::Component {
public:
    engine::Ref<engine::SceneObject> _obMove;  // setting: bottom of the movement
    engine::Vec3 _startposition{0, 0, 0};
    float _speed = 5;   // m/s
    float _Up = 0.5f;   // setting: height of the movement, metres
    bool upbool = false;  // moving down
    void onCreate() override;
    void onUpdate() override;
};

}  // namespace game
