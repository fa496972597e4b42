// Controls that follow the pointer while it is down (sliders, the joystick, the touch-look
// field) implement this besides the component callbacks. The ui service calls it with the
// pointer's screen position and the control's laid-out rectangle; presses that do not come
// from a real pointer (a scenario's "pointer click PATH") do not, so such a click leaves a
// slider's value alone.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

struct UiPointer {
    PointerEvent event;
    Rect rect;         // the control's rectangle on screen, pixels
    float scale = 1;   // pixels per canvas unit of its canvas
};

class PointerDragHandler {
public:
    virtual ~PointerDragHandler() = default;
    virtual void onUiPress(const UiPointer&) {}
    virtual void onUiDrag(const UiPointer&) {}
    virtual void onUiRelease(const UiPointer&) {}
};

}  // namespace engine
