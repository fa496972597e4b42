// Layout of user-interface elements: each element is a rectangle placed inside its parent's.
//
// Within the parent's rectangle P, the anchors (fractions of P, 0..1) mark a reference box:
// from P.min + anchorMin × P.size to P.min + anchorMax × P.size. The element's size is the
// box's size plus sizeDelta; its pivot (a fraction of its own size) sits at the box's point
// at `pivot`, moved by anchoredPosition. Equal anchors give a fixed-size element pinned to one
// point of the parent; anchors 0 and 1 stretch it with the parent.
//
// The object's transform scale (x, y) scales the element and everything under it about its
// pivot; the transform's position and rotation play no part. An object under a canvas without
// a RectTransform fills its parent. Units are canvas units (see Canvas.h); the layout pass
// (UiService) fills in the computed rectangles.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// An axis-aligned rectangle; y grows upwards (screen origin bottom left).
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + w, y + h}; }
    Vec2 size() const { return {w, h}; }
    Vec2 center() const { return {x + w / 2, y + h / 2}; }
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    bool operator==(const Rect&) const = default;
};

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};       // canvas units added to the anchors' box
    Vec2 anchoredPosition{0, 0};    // canvas units from the anchors' reference point

    // ---- computed by the layout pass ----
    Rect rect;        // in canvas units, where it would be with no scale on it or above it
    Rect screenRect;  // on screen, in pixels, with every scale applied

    // The rectangle this element takes inside `parent` (same units), before scale.
    Rect layoutIn(const Rect& parent) const;
    // Convenience: stretch to fill the parent.
    void stretch() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        sizeDelta = {0, 0};
        anchoredPosition = {0, 0};
    }
};

}  // namespace engine
