// Draws the user interface over the world from the ui service's draw list: plain panels,
// images with our painted sprites (sliced, filled horizontally, vertically or radially, kept
// square), raw images, text labels with their colour runs, the open drop-down's list, and the
// controls that are made of these (buttons, sliders, the joystick and its knob).
#pragma once

#include <array>
#include <cstdint>
#include <vector>
#include <string>

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "render/gl/Batch2D.h"
#include "render/gl/Font.h"
#include "render/gl/Sprites.h"

namespace engine {
class Image;
class RawImage;
class Text;
struct UiDrawItem;
}  // namespace engine

namespace render {

// A text element's letters laid out in `rect` (its units) at font size `size` times `scale`.
gl::TextLayout layoutText(gl::Font& font, const engine::Text& t, const engine::Rect& rect, int size, float scale);

// The triangles of an image's radial fill (its fill method, origin, direction and amount) over
// `rect`, as fractions of the rectangle: each is the fill's centre and two points of its edge.
std::vector<std::array<engine::Vec2, 3>> radialFan(const engine::Image& img, const engine::Rect& rect);

class UiRenderer {
public:
    explicit UiRenderer(engine::World& world) : world_(world) {}

    // Loads the font and paints the sprites (needs a GL context); false with the reason.
    bool init(std::string& error);
    // Gives the ui service the real font's widths for best fit.
    void installTextMeasure();
    // Draws the draw list's items after `from` (the cover found by opaqueCover, drawn as a
    // cleared screen instead; -1 draws them all).
    void draw(int width, int height, int from = -1);
    // The last item of the draw list that hides everything under it: a plain opaque panel over
    // the whole screen (the menu's background). Behind it neither the world nor the earlier
    // items show, so they need not be drawn; -1 when there is none. `color` is its colour.
    int opaqueCover(int width, int height, engine::Color& color) const;

    gl::Font& font() { return font_; }
    const gl::SpriteAtlas& sprites() const { return sprites_; }

private:
    void drawImage(const engine::Image& img, const engine::UiDrawItem& item, float scale);
    void drawRawImage(const engine::RawImage& img, const engine::UiDrawItem& item);
    void drawText(const engine::Text& t, const engine::UiDrawItem& item, float scale);
    void drawSprite(const gl::SpriteFrame& f, const engine::Rect& r, const engine::Color& c);
    void drawSliced(const gl::SpriteFrame& f, const engine::Rect& r, const engine::Color& c, float border);
    void drawRadial(const gl::SpriteFrame* f, const engine::Rect& r, const engine::Color& c, const engine::Image& img);
    void solid(const engine::Rect& r, const engine::Color& c);
    void drawGlyph(uint32_t codepoint, const engine::Rect& r, const engine::Color& c);
    void drawOpenDropdown();

    engine::World& world_;
    gl::Batch2D batch_;
    gl::Font font_;
    gl::SpriteAtlas sprites_;
};

}  // namespace render
