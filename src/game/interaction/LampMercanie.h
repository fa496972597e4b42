// LampMercanie: a flickering lamp. Each frame it is off (or, reversed, on) with a chance of
// `speed` in 2000. With gentle scares a state holds at least 1/6 s (a flicker of 3 Hz at most).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace game {

class LampMercanie : public engine::Component {
public:
    engine::Ref<engine::SceneObject> Point_Lite, _lampcolor;  // settings
    int _rang = 0;
    int speed = 200;      // chance of a flicker in 2000
    bool revers = false;  // setting: normally off, flashes on
    void onUpdate() override;

private:
    bool lit_ = true;
    float held_ = 0;  // seconds in the current state
};

}  // namespace game
