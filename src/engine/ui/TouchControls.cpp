/*
 * Turns pointer presses and drags into joystick input, per-frame look movement and hold-button
 * events. The joystick works out its input afresh from each pointer position, while the touch
 * field adds up drag steps until sample() publishes them. Pixel distances are divided by the
 * pointer's scale to get canvas units.
 */
#include "engine/ui/TouchControls.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/UiService.h"

namespace engine {

// ---- joystick ----

RectTransform* Joystick::knob() const {
    if (RectTransform* h = handle.get()) return h;
    for (SceneObject* c : object().transform().children())
        if (auto* rt = c->getComponent<RectTransform>()) return rt;
    return nullptr;
}

void Joystick::follow(const UiPointer& p) {
    const float radius = std::min(p.rect.w, p.rect.h) / 2;  // pixels
    if (radius <= 0) return;
    // Offsets are in radii: in a 200 by 100 rectangle the radius is 50, so (60, 80) pixels becomes
    // (1.2, 1.6), cut below to (0.6, 0.8).
    Vec2 in = (p.event.position - p.rect.center()) / radius;
    if (axisOptions == AxisOptions::Horizontal) in.y = 0;
    if (axisOptions == AxisOptions::Vertical) in.x = 0;
    const float len = glm::length(in);
    if (len <= deadZone) in = {0, 0};
    else if (len > 1) in /= len;
    input_ = in;
    if (RectTransform* k = knob()) k->anchoredPosition = in * (radius / std::max(p.scale, 1e-6f)) * handleRange;
}

void Joystick::reset() {
    input_ = {0, 0};
    if (RectTransform* k = knob()) k->anchoredPosition = {0, 0};
}

// ---- touch-look field ----

void TouchField::onUiPress(const UiPointer& p) {
    Pressed = true;
    // Starting from the press point keeps the first drag from counting the distance from an
    // earlier touch.
    last_ = p.event.position;
}

void TouchField::onUiDrag(const UiPointer& p) {
    if (!Pressed) return;
    gathered_ += (p.event.position - last_) / std::max(p.scale, 1e-6f) * sensitivity;
    last_ = p.event.position;
}

// Publishes and empties the total, so each step counts once. Movement gathered just before a
// release is still delivered.
void TouchField::sample() {
    TouchDist = gathered_;
    gathered_ = {0, 0};
}

void TouchField::onEnable() { ui(world()).add(*this); }

void TouchField::onDisable() {
    Pressed = false;
    TouchDist = gathered_ = {0, 0};
    if (auto* s = world().service<UiService>()) s->remove(*this);
}

// ---- press-and-hold button ----

void HoldButton::onPointerDown(const PointerEvent&) {
    // A repeated down during a hold is ignored, so onPress fires once per hold. The flag is set
    // before the event, so listeners already read true.
    if (Pressed) return;
    Pressed = true;
    onPress.invoke();
}

void HoldButton::onPointerUp(const PointerEvent&) {
    if (!Pressed) return;
    Pressed = false;
    onRelease.invoke();
}

void HoldButton::onDisable() {
    if (Pressed) Pressed = false;
}

}  // namespace engine
