// LampMercanie: a flickering lamp. Each frame it is off (or, reversed, on) with a chance of
// `speed` in 2000.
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
};

}  // namespace game
