// Controls the player presses: the common part (interactable, colour tint of the graphic it
// uses while normal, hovered, pressed or disabled) and the button and toggle.
//
// Pointer events reach a control from the ui service (or a scenario's "pointer click PATH"):
// down, up, and click when the pointer goes up over the control it went down on. A button
// fires `onClick` on click; a control that is not interactable ignores presses but still
// catches the pointer.
#pragma once

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Selectable : public Component {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // none: the graphic on the same object
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool isPressed() const { return pressed_; }
    bool isHovered() const { return hovered_; }
    // The tint for the current state; the layout pass puts it on the graphic.
    Color currentTint() const;
    Graphic* graphic() const;

    void onPointerDown(const PointerEvent&) override;
    void onPointerUp(const PointerEvent&) override;
    void onPointerEnter(const PointerEvent&) override { hovered_ = true; }
    void onPointerExit(const PointerEvent&) override { hovered_ = false; }
    void onDisable() override { pressed_ = hovered_ = false; }

protected:
    bool pressed_ = false;
    bool hovered_ = false;
};

class Button : public Selectable {
public:
    SceneEvent onClick;

    // Fires onClick as a click would (when interactable, active and enabled).
    void Press();
    void onPointerClick(const PointerEvent&) override { Press(); }
};

class Toggle : public Selectable {
public:
    bool isOn = true;
    Ref<Graphic> graphic;   // the check mark: shown while on
    ValueEvent onValueChanged;  // actions without an argument of their own get the new state

    void SetIsOn(bool on);             // notifies on a change
    void SetIsOnWithoutNotify(bool on);
    void onPointerClick(const PointerEvent&) override;
    void onEnable() override { SetIsOnWithoutNotify(isOn); }
};

// Fires a value-changed event: actions written without an argument whose operation takes one
// get `value` (the new value), the others run as written; code listeners run too.
void invokeWithValue(const SceneEvent& e, const Value& value);

}  // namespace engine
