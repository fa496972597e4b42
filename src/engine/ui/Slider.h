// The slider and the drop-down list.
//
// A slider holds a value in [minValue, maxValue] (whole numbers only with wholeNumbers). A
// press or drag on it moves the value to the pointer along its direction; the layout pass
// places its fill (stretched from the start to the value) and its handle (at the value).
// Setting `value` directly (scene data, code) does not notify; SetValue does.
//
// A drop-down shows its chosen option in its caption. A click opens it: its options are listed
// below it, over everything else, one row of `itemHeight` (0: its own height) each, in
// `itemRects`; the next press picks the row it hits (and notifies when the value changes) or,
// anywhere else, closes the list.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/PointerDrag.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public PointerDragHandler {
public:
    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SceneEvent onValueChanged;  // gets the new value (see invokeWithValue)

    void SetValue(float v);             // clamps (and rounds); notifies on a change
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    // Places the fill and the handle for the current value (the layout pass calls it).
    void updateVisuals();

    void onUiPress(const UiPointer& p) override { dragTo(p); }
    void onUiDrag(const UiPointer& p) override { dragTo(p); }

private:
    float clampValue(float v) const;
    void dragTo(const UiPointer& p);
};

class Dropdown : public Selectable {
public:
    std::vector<std::string> options;
    int value = 0;
    Ref<Text> captionText;     // none: the first text below the drop-down
    float itemHeight = 0;      // canvas units; 0: the drop-down's own height
    SceneEvent onValueChanged; // gets the new index

    void SetValue(int v);              // notifies on a change
    void SetValueWithoutNotify(int v);
    void ClearOptions();
    void AddOptions(const std::vector<std::string>& more);
    void AddOption(const std::string& option) { AddOptions({option}); }
    // Shows the chosen option's text in the caption.
    void RefreshShownValue();
    void Show();
    void Hide();
    bool expanded() const { return expanded_; }

    void onPointerClick(const PointerEvent&) override;
    void onDisable() override;

    void onUpdate() override;

    // ---- computed by the layout pass while open ----
    // Screen pixels, option i at i. The list opens below the drop-down, above it where there
    // is no room below, and where neither side holds every option it shows the rows that fit,
    // from `firstShown`, scrolled by the mouse wheel; a row not shown has an empty rect.
    std::vector<Rect> itemRects;
    int firstShown = 0;
    int rowsShown = 0;
    int itemAt(Vec2 screen) const;

private:
    Text* caption() const;
    bool expanded_ = false;
};

}  // namespace engine
