// Text in DejaVu Sans: glyphs rasterised by FreeType on first use into one atlas texture
// (Latin with accents, Cyrillic and anything else the font has), laid out with kerning, line
// wrapping and alignment. Colour comes per run, so a label with colour tags draws in one go.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace render::gl {

struct TextRun {
    std::string text;  // UTF-8
    engine::Color color;
    bool bold = false;
    bool italic = false;
    float size = 0;    // 0: the box's size
};

// One glyph placed on the screen: pixel rectangle (origin bottom left) and atlas coordinates.
struct PlacedGlyph {
    engine::Vec2 min, max;
    engine::Vec2 uvMin, uvMax;
    engine::Color color;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    engine::Vec2 size{0, 0};  // width of the widest line, height of all lines
    int lines = 0;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextBox {
    engine::Vec2 min{0, 0}, max{0, 0};  // the rectangle the text goes in (pixels, bottom left)
    float pixelSize = 16;
    HAlign h = HAlign::Left;
    VAlign v = VAlign::Top;
    bool wrap = true;
    float lineSpacing = 1;
    bool bestFit = false;  // shrink until it fits the box
    float minSize = 8;
};

class Font {
public:
    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Loads the font file and makes the atlas texture (needs a GL context); false with the
    // reason. Its bold and oblique faces are taken from beside it when they are there
    // (DejaVuSans-Bold.ttf ...); else the regular face stands in.
    bool load(const std::string& file, std::string& error);
    // Lays out runs in a box. Glyphs the font lacks show as its missing-glyph box.
    TextLayout layout(const std::vector<TextRun>& runs, const TextBox& box);
    // The width and height that text would take on one line.
    engine::Vec2 measure(std::string_view utf8, float pixelSize);
    unsigned texture() const { return texture_; }
    // Atlas coordinates of a solid white texel (for plain rectangles from the same texture).
    engine::Vec2 whiteUv() const { return {0.5f / kAtlas, 0.5f / kAtlas}; }
    static constexpr int kAtlas = 1024;

private:
    struct Glyph {
        engine::Vec2 uvMin, uvMax;
        engine::Vec2 bearing;  // left, top from the baseline, pixels
        engine::Vec2 size;
        float advance = 0;
        unsigned index = 0;    // glyph index for kerning
    };
    const Glyph& glyph(uint32_t codepoint, int pixelSize, int style = 0);
    void resetAtlas();
    TextLayout layoutAt(const std::vector<TextRun>& runs, const TextBox& box, float size);

    void* library_ = nullptr;  // FT_Library
    void* faces_[4] = {};      // FT_Face: regular, bold, oblique, bold oblique
    unsigned texture_ = 0;
    std::map<uint64_t, Glyph> glyphs_;
    int penX_ = 2, penY_ = 2, rowHeight_ = 0;
    int currentSize_[4] = {};
};

// Decodes UTF-8; bad bytes become U+FFFD.
std::vector<uint32_t> decodeUtf8(std::string_view s);

}  // namespace render::gl
