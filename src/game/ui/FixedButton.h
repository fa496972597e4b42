// FixedButton: a press-and-hold button of the touch controls (take, drop, use). Pressed is
// true from pointer down to pointer up; readers poll it every frame and latch it themselves.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Registry;
}

namespace game {

class FixedButton : public engine::Component {
public:
    bool Pressed = false;

    void onPointerDown(const engine::PointerEvent&) override { Pressed = true; }
    void onPointerUp(const engine::PointerEvent&) override { Pressed = false; }
    // A button switched off under the finger gets no pointer up: it is no longer held.
    void onDisable() override { Pressed = false; }
};

void describeFixedButton(engine::Registry& r);

}  // namespace game
