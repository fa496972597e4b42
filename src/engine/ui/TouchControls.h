// The on-screen touch controls: the joystick, the touch-look field and the press-and-hold
// button.
//
// Joystick: its own rectangle is the base; while a pointer that went down on it moves, the
// input is the pointer's offset from the base's centre divided by the base's radius (half its
// smaller side), inside the unit circle: longer offsets are cut to length 1, shorter than
// `deadZone` read 0. The knob (`handle`, default: the first child with a RectTransform) is
// moved to input × radius × handleRange. Releasing returns it to (0, 0).
//
// TouchField: while pressed, `TouchDist` is how far the pointer moved since the previous frame
// (canvas units × sensitivity), sampled once at the start of each frame so every component of
// a frame reads the same drag; 0 when it does not move or is not pressed.
//
// HoldButton: `Pressed` is true from pointer down to pointer up (or until it is disabled).
#pragma once

#include "engine/core/Assets.h"
#include "engine/ui/PointerDrag.h"

namespace engine {

enum class AxisOptions { Both, Horizontal, Vertical };

class Joystick : public Component, public PointerDragHandler {
public:
    float handleRange = 1;
    float deadZone = 0;
    AxisOptions axisOptions = AxisOptions::Both;
    Ref<RectTransform> handle;

    Vec2 Direction() const { return input_; }
    float Horizontal() const { return input_.x; }
    float Vertical() const { return input_.y; }

    void onUiPress(const UiPointer& p) override { follow(p); }
    void onUiDrag(const UiPointer& p) override { follow(p); }
    void onUiRelease(const UiPointer&) override { reset(); }
    void onDisable() override { reset(); }

private:
    void follow(const UiPointer& p);
    void reset();
    RectTransform* knob() const;
    Vec2 input_{0, 0};
};

class TouchField : public Component, public PointerDragHandler {
public:
    float sensitivity = 1;

    bool Pressed = false;
    Vec2 TouchDist{0, 0};  // this frame's drag

    void onUiPress(const UiPointer& p) override;
    void onUiDrag(const UiPointer& p) override;
    void onUiRelease(const UiPointer&) override { Pressed = false; }
    // Takes the drag gathered since the last frame (the ui service, at the frame's start).
    void sample();

    void onEnable() override;
    void onDisable() override;

private:
    Vec2 last_{0, 0};
    Vec2 gathered_{0, 0};
};

class HoldButton : public Component {
public:
    bool Pressed = false;
    SceneEvent onPress;
    SceneEvent onRelease;

    void onPointerDown(const PointerEvent&) override;
    void onPointerUp(const PointerEvent&) override;
    void onDisable() override;
};

}  // namespace engine
