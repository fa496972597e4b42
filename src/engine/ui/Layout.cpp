/*
 * Computes where interface elements sit and how much of an image shows. A canvas supplies the
 * pixels per unit, layoutIn places one rectangle inside its parent's without scale, and filledPart
 * trims the result for a partly filled image. These only return values; the canvas also joins the
 * ui service when enabled and leaves it when disabled.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiService.h"

namespace engine {

Rect RectTransform::layoutIn(const Rect& p) const {
    const Vec2 aMin = p.min() + anchorMin * p.size();
    const Vec2 aMax = p.min() + anchorMax * p.size();
    const Vec2 size = (aMax - aMin) + sizeDelta;
    // The pivot counts twice, in the anchor box and in the element. Parent 0 to 200, anchors 0 and
    // 1, sizeDelta -20, pivot 0.5: size 180, pivot at 100, origin 10.
    const Vec2 pivotAt = aMin + (aMax - aMin) * pivot + anchoredPosition;
    const Vec2 origin = pivotAt - pivot * size;
    return {origin.x, origin.y, size.x, size.y};
}

float Canvas::scaleFor(Vec2 screen) const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize || referenceResolution.x <= 0 || referenceResolution.y <= 0)
        return scaleFactor > 0 ? scaleFactor : 1.0f;
    // A zero side would make the logarithm below infinite.
    if (screen.x <= 0 || screen.y <= 0) return 1;
    // Blend the two ratios in log space, as a canvas scaler does: halfway between a screen twice
    // as wide and one as high is sqrt(2), not 1.5.
    const float logW = std::log2(screen.x / referenceResolution.x);
    const float logH = std::log2(screen.y / referenceResolution.y);
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(logW + (logH - logW) * m);
}

void Canvas::onEnable() { ui(world()).add(*this); }

void Canvas::onDisable() {
    if (auto* s = world().service<UiService>()) s->remove(*this);
}

Rect Image::filledRect() const { return filledPart(screenRect); }

Rect Image::filledPart(const Rect& whole) const {
    if (type != ImageType::Filled) return whole;
    const float f = std::clamp(fillAmount, 0.0f, 1.0f);
    Rect r = whole;
    if (fillMethod == FillMethod::Horizontal) {
        r.w = whole.w * f;
        // Origin 1 keeps the right edge fixed: width 100 at 0.25 starts at 75. Radial fills return
        // the whole rectangle.
        if (fillOrigin == 1) r.x = whole.x + whole.w - r.w;
    } else if (fillMethod == FillMethod::Vertical) {
        r.h = whole.h * f;
        if (fillOrigin == 1) r.y = whole.y + whole.h - r.h;
    }
    return r;
}

const std::vector<TextRun>& Text::runs() const { return runs_.runs(text, color, richText); }

const std::vector<TextRun>& TextMesh::runs() const { return runs_.runs(text, color, richText); }

}  // namespace engine
