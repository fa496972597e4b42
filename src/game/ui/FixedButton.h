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

    void onPointerDown(const engine::PointerEvent&) override;
    // A tap shorter than a frame still counts once: released in the frame it went down, the
    // button stays pressed until that frame's readers have seen it.
    void onPointerUp(const engine::PointerEvent&) override;
    void onLateUpdate() override;
    // A button switched off under the finger gets no pointer up: it is no longer held.
    void onDisable() override {
        Pressed = false;
        releaseAfterFrame_ = false;
    }

private:
    long downFrame_ = -1;
    bool releaseAfterFrame_ = false;
};

void describeFixedButton(engine::Registry& r);

}  // namespace game
