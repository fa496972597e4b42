/*
 * Keeps the pressed and hovered state of pressable controls, turns it into a tint and fires their
 * events. Pointer down and up just set a flag that currentTint() reads later. A click goes through
 * Button::Press() or Toggle::SetIsOn(), and a changed toggle hands its new state to
 * invokeWithValue().
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

namespace engine {

Graphic* Selectable::graphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return getComponent<Graphic>();
}

// The first match wins: a control that is not interactable shows disabledColor even while pressed,
// and a pressed one ignores hover.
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
    // Compared before the next call overwrites isOn; afterwards the two would be equal and no
    // change would be seen.
    const bool changed = on != isOn;
    SetIsOnWithoutNotify(on);
    if (changed) invokeWithValue(onValueChanged, Value(on));
}

void Toggle::onPointerClick(const PointerEvent&) {
    if (!interactable || !isActiveAndEnabled()) return;
    SetIsOn(!isOn);
}

void invokeWithValue(const SceneEvent& e, const Value& value) {
    // Each action runs with its own argument, or with the new value when it has none and its
    // operation wants one; then the code listeners (an event copy without actions runs only those).
    for (const auto& act : e.actions) {
        SceneObject* target = act.target.get();
        if (!target || !act.op) continue;
        Object* self = target;
        // Without an objectType the operation belongs to a component, found on the target by type
        // name; the action is skipped if there is none.
        if (!act.type->objectType) {
            self = target->getComponent(act.type->name);
            if (!self) continue;
        }
        if (!act.arg.isNull()) act.op->call(self, std::span<const Value>(&act.arg, 1));
        else if (!act.op->args.empty()) act.op->call(self, std::span<const Value>(&value, 1));
        else act.op->call(self, {});
    }
    // The actions have already run above, so they are cleared from the copy to keep invoke() from
    // running them twice.
    SceneEvent listenersOnly = e;
    listenersOnly.actions.clear();
    listenersOnly.invoke();
}

}  // namespace engine
