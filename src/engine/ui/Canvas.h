// A canvas: the root of a drawn user interface. Overlay canvases cover the screen; they are
// drawn in order of `sortingOrder` (ties: the later in the scene is on top), and within one
// canvas every element is drawn after its parent and after its earlier siblings, so later
// means on top. A disabled canvas (or one on an inactive object) is neither drawn nor
// pressed, and neither is anything below it; a canvas below another one is part of it unless
// it has `overrideSorting`, which gives it its own place in the order.
//
// Scaling (canvas scaler): with ScaleWithScreenSize the canvas is laid out in units of a
// reference screen (1920 × 1080 by default); the scale to the real screen blends the width
// and height ratios geometrically by `matchWidthOrHeight` (0 follows the width, 1 the
// height). With ConstantPixelSize one unit is `scaleFactor` pixels.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

enum class CanvasRenderMode { ScreenSpaceOverlay, WorldSpace };
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Component {
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;  // world-space canvases are not laid out on screen
    int sortingOrder = 0;
    bool overrideSorting = false;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.5f;
    float scaleFactor = 1;

    // ---- computed by the layout pass ----
    float appliedScale = 1;  // pixels per canvas unit
    Rect screenRect;         // the whole screen, in pixels

    // Pixels per canvas unit on a screen of that size.
    float scaleFor(Vec2 screen) const;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
