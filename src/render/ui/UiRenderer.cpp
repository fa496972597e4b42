/*
 * Draws the ui service's list in order, so that later items cover earlier ones. draw() picks a
 * drawing method by each graphic's dynamic type, and these methods all end in textured quads or
 * triangles queued in batch_ between its begin and end. Two textures serve everything: the sprite
 * atlas for pictures, and the font texture for letters and, through its whiteUv point, for plain
 * colours. init() has to succeed before anything is drawn. radialFan() and layoutText() only
 * compute geometry and need no batch, so other renderers can share them.
 */
#include "render/ui/UiRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/gfx/Sprites.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiService.h"

#ifndef MORV_FONT_FILE
// The path used when the build doesn't define one; init() fails if the font can't be loaded from
// it.
#define MORV_FONT_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace render {

using engine::Color;
using engine::Rect;
using engine::Vec2;

namespace {

// The left anchors share the default, just as the upper ones do in vAlignOf().
gl::HAlign hAlignOf(engine::TextAnchor a) {
    switch (a) {
    case engine::TextAnchor::UpperCenter:
    case engine::TextAnchor::MiddleCenter:
    case engine::TextAnchor::LowerCenter: return gl::HAlign::Center;
    case engine::TextAnchor::UpperRight:
    case engine::TextAnchor::MiddleRight:
    case engine::TextAnchor::LowerRight: return gl::HAlign::Right;
    default: return gl::HAlign::Left;
    }
}

gl::VAlign vAlignOf(engine::TextAnchor a) {
    switch (a) {
    case engine::TextAnchor::MiddleLeft:
    case engine::TextAnchor::MiddleCenter:
    case engine::TextAnchor::MiddleRight: return gl::VAlign::Middle;
    case engine::TextAnchor::LowerLeft:
    case engine::TextAnchor::LowerCenter:
    case engine::TextAnchor::LowerRight: return gl::VAlign::Bottom;
    default: return gl::VAlign::Top;
    }
}

Color times(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Where a ray from `c` (fractions of the rectangle) along the screen angle `a` leaves it.
Vec2 boundaryPoint(Vec2 c, float a, const Rect& r) {
    // Dividing by the size turns a screen direction into fractions of the rectangle. In a 200x100
    // one, 45 degrees from the centre gives d = (0.00354, 0.00707); the top is reached at t = 70.7
    // and the right side at 141.4, so the result is (0.75, 1).
    const Vec2 d(std::cos(a) / std::max(r.w, 1e-3f), std::sin(a) / std::max(r.h, 1e-3f));
    // The smallest t belongs to the edge met first. A component within 1e-9 of zero counts as
    // parallel to its pair of edges and is left out.
    float t = 1e9f;
    if (d.x > 1e-9f) t = std::min(t, (1 - c.x) / d.x);
    if (d.x < -1e-9f) t = std::min(t, -c.x / d.x);
    if (d.y > 1e-9f) t = std::min(t, (1 - c.y) / d.y);
    if (d.y < -1e-9f) t = std::min(t, -c.y / d.y);
    return glm::clamp(c + d * t, Vec2(0), Vec2(1));
}

}  // namespace

// The order matters: the text measure installed last uses the font loaded before it. The first
// failing step ends the setup with its reason in `error`.
bool UiRenderer::init(std::string& error) {
    if (!batch_.init(error)) return false;
    if (!font_.load(MORV_FONT_FILE, error)) return false;
    sprites_.init();
    installTextMeasure();
    return true;
}

void UiRenderer::installTextMeasure() {
    // The callback captures this renderer, so the renderer has to outlive the service's use of it.
    engine::ui(world_).setTextMeasure([this](std::string_view text, int fontSize) { return font_.measure(text, float(fontSize)).x; });
}

void UiRenderer::solid(const Rect& r, const Color& c) {
    // Both corners take the same texture point, so the whole quad samples one texel and shows a
    // flat colour.
    batch_.quad(font_.texture(), r.min(), r.max(), font_.whiteUv(), font_.whiteUv(), c);
}

void UiRenderer::drawSprite(const gl::SpriteFrame& f, const Rect& r, const Color& c) {
    batch_.quad(sprites_.texture(), r.min(), r.max(), f.uvMin, f.uvMax, c);
}

// Cuts the rectangle into 3x3 parts: the corners keep their size, while the edges and the middle
// stretch. `border` is the corner size on screen, whereas f.border is the corner's fraction of the
// picture.
void UiRenderer::drawSliced(const gl::SpriteFrame& f, const Rect& r, const Color& c, float border) {
    // Corners may take at most half of each side, or opposite ones would overlap. A 100x30 panel
    // with border 24 gets b = 15, which leaves the middle row without height, and the loop skips
    // it.
    const float b = std::min({border, r.w / 2, r.h / 2});
    const float xs[4] = {r.x, r.x + b, r.x + r.w - b, r.x + r.w};
    const float ys[4] = {r.y, r.y + b, r.y + r.h - b, r.y + r.h};
    const Vec2 du = (f.uvMax - f.uvMin) * f.border;
    const float us[4] = {f.uvMin.x, f.uvMin.x + du.x, f.uvMax.x - du.x, f.uvMax.x};
    const float vs[4] = {f.uvMin.y, f.uvMin.y + du.y, f.uvMax.y - du.y, f.uvMax.y};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                batch_.quad(sprites_.texture(), {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, c);
}

// Collects the angles of the swept arc, sorts them along the sweep and makes a triangle from each
// neighbouring pair. Angles are in radians, counter-clockwise from the right with y upwards. The
// points are fractions of the rectangle, so callers can map them to the screen and to the texture
// alike.
std::vector<std::array<Vec2, 3>> radialFan(const engine::Image& img, const Rect& r) {
    constexpr float kPi = 3.14159265f;
    std::vector<std::array<Vec2, 3>> fan;
    const float amount = std::clamp(img.fillAmount, 0.0f, 1.0f);
    if (amount <= 0) return fan;
    Vec2 centre(0.5f, 0.5f);
    float start = 0, sweep = 2 * kPi;
    // Keeps the origin a valid index into the four-entry tables below.
    const int o = std::clamp(img.fillOrigin, 0, 3);
    const float dir = img.fillClockwise ? -1.0f : 1.0f;
    if (img.fillMethod == engine::FillMethod::Radial360) {
        // With origin 2, clockwise and an amount of 0.25, the sweep runs from the top (90 degrees)
        // to the right (0 degrees) and covers the upper right quarter.
        const float starts[4] = {-kPi / 2, 0, kPi / 2, kPi};  // bottom, right, top, left
        start = starts[o];
    } else if (img.fillMethod == engine::FillMethod::Radial180) {
        const Vec2 centres[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};  // bottom, left, top, right
        const float inward[4] = {kPi / 2, 0, -kPi / 2, kPi};
        centre = centres[o];
        sweep = kPi;
        // Starts half a sweep before the inward direction, so that a full fill covers exactly the
        // inside. From the bottom, counter-clockwise runs from 0 to 180 degrees and clockwise from
        // 180 to 0.
        start = inward[o] - dir * kPi / 2;
    } else {
        const Vec2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};  // bottom left, top left, top right, bottom right
        const float bisector[4] = {kPi / 4, -kPi / 4, -3 * kPi / 4, 3 * kPi / 4};
        centre = corners[o];
        sweep = kPi / 2;
        // The same idea around the corner's diagonal: from the bottom left, counter-clockwise runs
        // from 0 to 90 degrees.
        start = bisector[o] - dir * kPi / 4;
    }
    const float end = start + dir * sweep * amount;
    // Steps of at most 5 degrees, plus the rectangle's corners so that none is cut off.
    std::vector<float> angles;
    // A sweep of 12 degrees gives ceil(12 / 5) = 3 steps and so 4 angles; even the smallest fill
    // gets one step.
    const int steps = std::max(1, int(std::ceil(sweep * amount / glm::radians(5.0f))));
    for (int i = 0; i <= steps; ++i) angles.push_back(start + (end - start) * float(i) / float(steps));
    for (Vec2 k : {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)}) {
        // Measured in screen units, because boundaryPoint() takes screen angles; in fractions the
        // corners of a non-square rectangle would be missed.
        const Vec2 d = (k - centre) * r.size();
        // A quarter fill is centred on a corner, and that corner has no direction from itself.
        if (glm::length(d) < 1e-3f) continue;
        float a = std::atan2(d.y, d.x);
        // Bring the corner's angle into the swept range, if it is in it at all.
        for (int turn = -2; turn <= 2; ++turn) {
            // atan2 gives -180 to 180 degrees, but a sweep can run from 180 to 540, where a corner
            // at -135 only fits as 225, one turn on. Starts and ends lie between -450 and 540
            // degrees, so two turns either way are enough.
            const float t = a + float(turn) * 2 * kPi;
            if ((t - start) * dir > 0 && (end - t) * dir > 0) angles.push_back(t);
        }
    }
    // The corners were appended after the regular steps. Multiplying by dir makes a clockwise
    // sweep sort by falling angle, so neighbours in the list are neighbours on the arc.
    std::sort(angles.begin(), angles.end(), [&](float x, float y) { return (x - start) * dir < (y - start) * dir; });
    for (size_t i = 0; i + 1 < angles.size(); ++i)
        fan.push_back({centre, boundaryPoint(centre, angles[i], r), boundaryPoint(centre, angles[i + 1], r)});
    return fan;
}

// A radial fill: a fan from the fill's centre that sweeps `fillAmount` of its full turn.
void UiRenderer::drawRadial(const gl::SpriteFrame* f, const Rect& r, const Color& c, const engine::Image& img) {
    const unsigned tex = f ? sprites_.texture() : font_.texture();
    // Uses the same fraction for the texture as for the position, so the picture is cut by the
    // fill and not squeezed into it.
    auto uvAt = [&](Vec2 frac) { return f ? f->uvMin + (f->uvMax - f->uvMin) * frac : font_.whiteUv(); };
    for (const auto& t : radialFan(img, r)) {
        const Vec2 p[3] = {r.min() + t[0] * r.size(), r.min() + t[1] * r.size(), r.min() + t[2] * r.size()};
        const Vec2 uv[3] = {uvAt(t[0]), uvAt(t[1]), uvAt(t[2])};
        batch_.triangle(tex, p, uv, c);
    }
}

// Encodes the code point as UTF-8 because the font lays out strings: 0x20AC becomes the bytes E2
// 82 AC.
void UiRenderer::drawGlyph(uint32_t cp, const Rect& r, const Color& c) {
    // A letter as a picture: as tall as the box allows, centred on it.
    std::string utf8;
    if (cp < 0x80) utf8 += char(cp);
    else if (cp < 0x800) utf8 += char(0xC0 | (cp >> 6)), utf8 += char(0x80 | (cp & 0x3F));
    else if (cp < 0x10000) utf8 += char(0xE0 | (cp >> 12)), utf8 += char(0x80 | ((cp >> 6) & 0x3F)), utf8 += char(0x80 | (cp & 0x3F));
    else utf8 += char(0xF0 | (cp >> 18)), utf8 += char(0x80 | ((cp >> 12) & 0x3F)), utf8 += char(0x80 | ((cp >> 6) & 0x3F)), utf8 += char(0x80 | (cp & 0x3F));
    gl::TextBox box;
    box.min = r.min();
    box.max = r.max();
    // Four fifths of the shorter side: a 50x40 box gives 32 pixels.
    box.pixelSize = std::max(1.0f, std::min(r.w, r.h) * 0.8f);
    box.h = gl::HAlign::Center;
    box.v = gl::VAlign::Middle;
    box.wrap = false;
    for (const gl::PlacedGlyph& g : font_.layout({{utf8, c}}, box).glyphs) batch_.quad(font_.texture(), g.min, g.max, g.uvMin, g.uvMax, g.color);
}

void UiRenderer::drawImage(const engine::Image& img, const engine::UiDrawItem& item, float scale) {
    Rect r = item.rect;
    // Names that stand for a letter are drawn as text right away, so aspect, fill and slicing
    // don't apply to them.
    if (const uint32_t cp = img.sprite ? engine::spriteGlyph(img.sprite.name) : 0) return drawGlyph(cp, r, item.color);
    const gl::SpriteFrame* f = img.sprite ? &sprites_.find(img.sprite.name) : nullptr;
    if (f && img.preserveAspect) {
        // Our pictures are square: the largest square in the rectangle, centred.
        const float side = std::min(r.w, r.h);
        r = {r.x + (r.w - side) / 2, r.y + (r.h - side) / 2, side, side};
    }
    if (img.type == engine::ImageType::Filled) {
        if (img.fillMethod == engine::FillMethod::Horizontal || img.fillMethod == engine::FillMethod::Vertical) {
            const Rect shown = img.filledRect();
            // The part shown keeps its place in the picture: crop the atlas coordinates alike.
            const Rect full = img.screenRect;
            // Expresses the shown part as fractions of the full rectangle, because r may have
            // shrunk to a square. If the left quarter of a 200x100 image is shown, a = (0, 0) and
            // b = (0.25, 1), so the 100-wide square shows its left 25 pixels. An empty full
            // rectangle counts as wholly shown.
            const Vec2 a = full.w > 0 && full.h > 0 ? (shown.min() - full.min()) / full.size() : Vec2(0);
            const Vec2 b = full.w > 0 && full.h > 0 ? (shown.max() - full.min()) / full.size() : Vec2(1);
            const Rect target{r.x + a.x * r.w, r.y + a.y * r.h, (b.x - a.x) * r.w, (b.y - a.y) * r.h};
            if (target.w <= 0 || target.h <= 0) return;
            if (f) batch_.quad(sprites_.texture(), target.min(), target.max(), f->uvMin + (f->uvMax - f->uvMin) * a, f->uvMin + (f->uvMax - f->uvMin) * b, item.color);
            else solid(target, item.color);
        } else {
            drawRadial(f, r, item.color, img);
        }
        return;
    }
    if (!f) return solid(r, item.color);
    // Panels keep their rounded corners at any size.
    if (f->border > 0) return drawSliced(*f, r, item.color, 24 * scale);
    drawSprite(*f, r, item.color);
}

void UiRenderer::drawRawImage(const engine::RawImage& img, const engine::UiDrawItem& item) {
    if (!img.texture) return solid(item.rect, item.color);
    if (const uint32_t cp = engine::spriteGlyph(img.texture.name)) return drawGlyph(cp, item.rect, item.color);
    const gl::SpriteFrame& f = sprites_.find(img.texture.name);
    const Vec2 size = f.uvMax - f.uvMin;
    // uvRect holds x, y, width and height as fractions of the picture: (0.5, 0, 0.5, 1) shows the
    // right half. Values outside 0..1 reach beyond the picture's own area of the atlas.
    const Vec2 a = f.uvMin + size * Vec2(img.uvRect.x, img.uvRect.y);
    const Vec2 b = a + size * Vec2(img.uvRect.z, img.uvRect.w);
    batch_.quad(sprites_.texture(), item.rect.min(), item.rect.max(), a, b, item.color);
}

// Turns the label's runs into the font's own, with the tint multiplied into each colour. The
// label's style can add bold or italic to a run but never remove them. A run without its own size
// passes 0, while the box carries the label's size: 20 at scale 1.5 is 30 pixels.
gl::TextLayout layoutText(gl::Font& font, const engine::Text& t, const engine::Rect& rect, int size, float scale) {
    const auto& runs = t.runs();
    if (runs.empty()) return {};
    std::vector<gl::TextRun> mine;
    mine.reserve(runs.size());
    const bool bold = t.fontStyle == engine::FontStyle::Bold || t.fontStyle == engine::FontStyle::BoldAndItalic;
    const bool italic = t.fontStyle == engine::FontStyle::Italic || t.fontStyle == engine::FontStyle::BoldAndItalic;
    for (const engine::TextRun& r : runs)
        mine.push_back({r.text, times(r.color, t.tint), r.bold || bold, r.italic || italic, r.size > 0 ? float(r.size) * scale : 0.0f});
    gl::TextBox box;
    box.min = rect.min();
    box.max = rect.max();
    box.pixelSize = float(std::max(1, size)) * scale;
    box.h = hAlignOf(t.alignment);
    box.v = vAlignOf(t.alignment);
    box.lineSpacing = t.lineSpacing;
    box.wrap = true;
    return font.layout(mine, box);
}

void UiRenderer::drawText(const engine::Text& t, const engine::UiDrawItem& item, float scale) {
    // Laid out once and used for the outline and the letters, so the two can't drift apart.
    const gl::TextLayout l = layoutText(font_, t, item.rect, t.resolvedFontSize, scale);
    if (const auto* rim = t.object().getComponent<engine::Outline>(); rim && rim->enabled() && rim->effectColor.a > 0.001f) {
        const Vec2 d = rim->effectDistance * scale;
        // Draws the outline as four copies shifted diagonally, before the letters, which then lie
        // on top.
        for (const Vec2 o : {Vec2{d.x, d.y}, Vec2{-d.x, d.y}, Vec2{d.x, -d.y}, Vec2{-d.x, -d.y}}) {
            for (const gl::PlacedGlyph& g : l.glyphs) {
                Color c = rim->effectColor;
                // Lets the outline fade with its letter: 0.5 on a half transparent letter gives
                // 0.25.
                c.a *= g.color.a;
                batch_.quad(font_.texture(), g.min + o, g.max + o, g.uvMin, g.uvMax, c);
            }
        }
    }
    for (const gl::PlacedGlyph& g : l.glyphs) batch_.quad(font_.texture(), g.min, g.max, g.uvMin, g.uvMax, g.color);
}

void UiRenderer::drawOpenDropdown() {
    engine::UiService& ui = engine::ui(world_);
    engine::Dropdown* d = ui.openDropdown();
    if (!d || d->itemRects.empty()) return;
    const engine::UiLayout* lay = ui.layoutOf(d->object());
    const float scale = lay ? lay->scale : 1.0f;
    // Rows scrolled out of the list have empty rects and are not drawn.
    const auto shown = std::find_if(d->itemRects.begin(), d->itemRects.end(), [](const Rect& r) { return r.h > 0; });
    if (shown == d->itemRects.end()) return;
    // Starts from the first visible row and grows to enclose the others. An empty rect as the
    // start, or taken in later, would stretch the panel to where that rect lies.
    Rect all = *shown;
    for (const Rect& r : d->itemRects) {
        if (r.h <= 0) continue;
        const float x0 = std::min(all.x, r.x), y0 = std::min(all.y, r.y);
        const float x1 = std::max(all.x + all.w, r.x + r.w), y1 = std::max(all.y + all.h, r.y + r.h);
        all = {x0, y0, x1 - x0, y1 - y0};
    }
    const gl::SpriteFrame& panel = sprites_.find("panel");
    drawSliced(panel, {all.x - 2, all.y - 2, all.w + 4, all.h + 4}, {0.08f, 0.08f, 0.1f, 1}, 10 * scale);
    // The options read like the caption; without one, they fill half of their row.
    const engine::Text* caption = d->captionText.get();
    // Stops at the shorter of the two lists, as each row needs both a rect and an option.
    for (size_t i = 0; i < d->itemRects.size() && i < d->options.size(); ++i) {
        const Rect& r = d->itemRects[i];
        if (r.h <= 0) continue;
        // Marks the chosen row, before its text so that the text stays readable.
        if (int(i) == d->value) solid(r, {0.3f, 0.3f, 0.36f, 1});
        gl::TextBox box;
        box.min = r.min() + Vec2(10 * scale, 0);
        box.max = r.max();
        box.pixelSize = caption ? float(caption->resolvedFontSize) * scale : r.h * 0.5f;
        box.v = gl::VAlign::Middle;
        box.wrap = false;
        for (const gl::PlacedGlyph& g : font_.layout({{d->options[i], {0.92f, 0.92f, 0.92f, 1}}}, box).glyphs)
            batch_.quad(font_.texture(), g.min, g.max, g.uvMin, g.uvMax, g.color);
    }
}

int UiRenderer::opaqueCover(int width, int height, Color& color) const {
    const std::vector<engine::UiDrawItem>& list = engine::ui(world_).drawList();
    // Goes from the top of the list downwards, so the first match is the cover that hides the
    // most. The index is signed so that the loop can end below zero.
    for (int i = int(list.size()) - 1; i >= 0; --i) {
        const engine::UiDrawItem& item = list[size_t(i)];
        // A plain image: no picture (so no transparent texels), not filled, fully opaque.
        const auto* img = dynamic_cast<const engine::Image*>(item.graphic.get());
        // Each condition excludes something that could let the layers below show through. A
        // graphic that isn't an image, or is null, fails the cast and is passed over too.
        if (!img || img->sprite || img->type == engine::ImageType::Filled || item.color.a < 1.0f) continue;
        const Rect& r = item.rect;
        if (r.x <= 0 && r.y <= 0 && r.x + r.w >= float(width) && r.y + r.h >= float(height)) {
            color = item.color;
            return i;
        }
    }
    return -1;
}

void UiRenderer::draw(int width, int height, int from) {
    engine::UiService& ui = engine::ui(world_);
    batch_.begin(width, height);
    const std::vector<engine::UiDrawItem>& list = ui.drawList();
    // Starts one past the cover: -1 begins at item 0, and a cover at 3 begins at 4.
    for (size_t i = size_t(std::max(from + 1, 0)); i < list.size(); ++i) {
        const engine::UiDrawItem& item = list[i];
        const engine::Graphic* g = item.graphic.get();
        if (!g || item.color.a <= 0.001f) continue;
        const engine::UiLayout* lay = ui.layoutOf(g->object());
        // Prefers the element's own layout scale, then its canvas's, then 1.
        const float scale = lay ? lay->scale : item.canvas ? item.canvas->appliedScale : 1.0f;
        if (auto* img = dynamic_cast<const engine::Image*>(g)) drawImage(*img, item, scale);
        else if (auto* raw = dynamic_cast<const engine::RawImage*>(g)) drawRawImage(*raw, item);
        else if (auto* text = dynamic_cast<const engine::Text*>(g)) drawText(*text, item, scale);
        else solid(item.rect, item.color);
    }
    // Comes after the whole list, so that the open options lie above every other element.
    drawOpenDropdown();
    batch_.end();
}

}  // namespace render
