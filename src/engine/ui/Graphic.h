// What a canvas draws: images, raw images and text labels. Each has a colour, and catches the
// pointer when `raycastTarget` is set: the topmost one under a press receives it, and nothing
// under it does (a full-screen fade image that catches the pointer blocks the buttons below).
//
// The layout pass sets `screenRect` and `tint`; the renderer draws `drawColor()`.
#pragma once

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    // ---- computed by the layout pass ----
    Rect screenRect;                // where it is drawn, pixels
    Color tint{1, 1, 1, 1};         // from a button or slider that uses it (pressed, disabled)
    bool drawn = false;             // laid out in the last pass (its canvas is on and it is active)

    Color drawColor() const { return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a}; }
};

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
public:
    SpriteRef sprite;                // none: a plain rectangle of the colour
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;              // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: the start side
    float fillAmount = 1;            // 0..1 of the image shown when Filled
    bool fillClockwise = true;
    bool preserveAspect = false;

    // For Horizontal and Vertical fills: the part of screenRect shown. Otherwise screenRect.
    Rect filledRect() const;
    // The same for any rectangle the image is given (a canvas in the world lays out its own).
    Rect filledPart(const Rect& whole) const;
};

// A picture shown as it is, with a part of it chosen by `uvRect` (x, y, w, h in 0..1).
class RawImage : public Graphic {
public:
    SpriteRef texture;
    Vec4 uvRect{0, 0, 1, 1};
};

}  // namespace engine
