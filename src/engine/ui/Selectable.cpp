#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

namespace engine {

Graphic* Selectable::graphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return getComponent<Graphic>();
}

Color Selectable::currentTint() const {
    if (!interactable) return disabledColor;
    if (pressed_) return pressedColor;
    if (hovered_) return highlightedColor;
    return normalColor;
}

void Selectable::onPointerDown(const PointerEvent&) {
    if (interactable) pressed_ = true;
}

void Selectable::onPointerUp(const PointerEvent&) { pressed_ = false; }

void Button::Press() {
    if (!interactable || !isActiveAndEnabled()) return;
    onClick.invoke();
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    if (Graphic* g = graphic.get()) g->setEnabled(on);
}

void Toggle::SetIsOn(bool on) {
    const bool changed = on != isOn;
    SetIsOnWithoutNotify(on);
    if (changed) invokeWithValue(onValueChanged, Value(on));
}

void Toggle::onPointerClick(const PointerEvent&) {
    if (!interactable || !isActiveAndEnabled()) return;
    SetIsOn(!isOn);
}

void invokeWithValue(const SceneEvent& e, const Value& value) { e.invoke(value); }

}  // namespace engine
