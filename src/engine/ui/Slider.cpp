/*
 * Moves a slider's value and a drop-down's choice, and keeps what they show in step. A press or
 * drag becomes a fraction of the slider's track, then a value through SetValue(); updateVisuals()
 * later goes the other way, from value to anchors. The drop-down keeps its caption in step through
 * RefreshShownValue() and tells the ui service when its list opens or closes. In both, the setters
 * limit the value first and notify only if the stored result differs.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/UiService.h"

namespace engine {

// ---- slider ----

float Slider::clampValue(float v) const {
    // The limits may be given in either order; std::clamp needs lo <= hi. A NaN or infinite input
    // becomes lo.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(std::isfinite(v) ? v : lo, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValueWithoutNotify(float v) { value = clampValue(v); }

void Slider::SetValue(float v) {
    const float before = value;
    value = clampValue(v);
    // Compared after clamping: with a range of 0 to 1 and a value of 1, SetValue(5) stores 1 again
    // and fires nothing.
    if (value != before) invokeWithValue(onValueChanged, Value(value));
}

// The value is clamped here too, since code or scene data may write it directly. The span is
// signed, so a range from 10 down to 0 gives 0 at 10 and 1 at 0.
float Slider::normalizedValue() const {
    const float span = maxValue - minValue;
    if (span == 0) return 0;
    return std::clamp((clampValue(value) - minValue) / span, 0.0f, 1.0f);
}

void Slider::updateVisuals() {
    const float n = normalizedValue();
    const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    if (RectTransform* f = fillRect.get()) {
        f->anchorMin = {0, 0};
        f->anchorMax = {1, 1};
        // The fill grows from the far end: at n = 0.25 it covers 0.75 to 1, where an unreversed
        // one covers 0 to 0.25.
        if (reversed) f->anchorMin[axis] = 1 - n;
        else f->anchorMax[axis] = n;
    }
    if (RectTransform* h = handleRect.get()) {
        h->anchorMin = {0, 0};
        h->anchorMax = {1, 1};
        const float at = reversed ? 1 - n : n;
        // Equal anchors on this axis pin the handle to one point of its parent, while the other
        // axis stays stretched from 0 to 1.
        h->anchorMin[axis] = at;
        h->anchorMax[axis] = at;
    }
}

void Slider::dragTo(const UiPointer& p) {
    if (!interactable || !isActiveAndEnabled()) return;
    // The handle moves within its parent's rectangle when it has one, else the slider's own.
    Rect area = p.rect;
    if (RectTransform* h = handleRect.get())
        if (SceneObject* parent = h->object().parent())
            if (const UiLayout* l = ui(world()).layoutOf(*parent)) area = l->rect;
    const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const float extent = horizontal ? area.w : area.h;
    if (extent <= 0) return;
    // With area.x = 100 and a width of 200, a pointer at x = 150 gives 0.25. For a range of 0 to
    // 10 that is 2.5, or 7.5 when reversed.
    float n = horizontal ? (p.event.position.x - area.x) / extent : (p.event.position.y - area.y) / extent;
    n = std::clamp(n, 0.0f, 1.0f);
    if (reversed) n = 1 - n;
    SetValue(minValue + (maxValue - minValue) * n);
}

// ---- drop-down ----

Text* Dropdown::caption() const {
    if (Text* t = captionText.get()) return t;
    return object().getComponentInChildren<Text>(true);
}

void Dropdown::RefreshShownValue() {
    Text* t = caption();
    if (!t) return;
    t->text = value >= 0 && size_t(value) < options.size() ? options[size_t(value)] : std::string();
}

// An index out of range goes to the nearest option, so 9 among five options becomes 4; with no
// options the value is 0.
void Dropdown::SetValueWithoutNotify(int v) {
    value = options.empty() ? 0 : std::clamp(v, 0, int(options.size()) - 1);
    RefreshShownValue();
}

void Dropdown::SetValue(int v) {
    const int before = value;
    SetValueWithoutNotify(v);
    if (value != before) invokeWithValue(onValueChanged, Value(value));
}

// The value is kept, so the caption is blank until AddOptions() supplies an option at that index
// again.
void Dropdown::ClearOptions() {
    options.clear();
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

void Dropdown::Show() {
    if (!interactable || !isActiveAndEnabled() || options.empty()) return;
    expanded_ = true;
    firstShown = value;  // a list that must scroll opens at the chosen option
    rowsShown = int(options.size());
    ui(world()).setOpenDropdown(this);
}

void Dropdown::Hide() {
    if (!expanded_) return;
    // Cleared before the service is told, so a further Hide() made during that call would return
    // at the check above.
    expanded_ = false;
    itemRects.clear();
    if (auto* s = world().service<UiService>()) s->setOpenDropdown(nullptr);
}

void Dropdown::onPointerClick(const PointerEvent&) {
    if (expanded_) Hide();
    else Show();
}

void Dropdown::onDisable() {
    Selectable::onDisable();
    Hide();
}

// Returns the option index under p, or -1. Rows scrolled out of view have empty rects and are
// passed over by the height check.
int Dropdown::itemAt(Vec2 p) const {
    for (size_t i = 0; i < itemRects.size(); ++i)
        if (itemRects[i].h > 0 && itemRects[i].contains(p)) return int(i);
    return -1;
}

void Dropdown::onUpdate() {
    if (!expanded_ || rowsShown >= int(options.size())) return;
    // The wheel away from the player shows the options above, towards him those below.
    const Input* in = world().service<Input>();
    const float steps = in ? in->mouseScrollDelta().y : 0.0f;
    if (steps == 0) return;
    // The highest first row that still fills the list: ten options with four rows shown give 6, so
    // the view stops at options 6 to 9.
    const int last = std::max(0, int(options.size()) - rowsShown);
    firstShown = std::clamp(firstShown - int(std::lround(steps)), 0, last);
}

}  // namespace engine
