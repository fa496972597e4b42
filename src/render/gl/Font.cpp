/*
 * Turns UTF-8 text into placed glyph rectangles, rasterising each glyph with FreeType the first
 * time it is asked for. layout calls layoutAt, repeatedly when the text must shrink to fit;
 * layoutAt decodes the runs, breaks them into lines and then places every visible glyph. Both of
 * its passes go through glyph, which looks in glyphs_ and otherwise packs a new picture into the
 * atlas at the pen. load must succeed first: without a regular face a layout comes back empty.
 * Loading, adding glyphs and destruction all need the GL context.
 */
#include "render/gl/Font.h"

#include <epoxy/gl.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace render::gl {

std::vector<uint32_t> decodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto c = uint8_t(s[i]);
        // The leading bits give the sequence's length, and 0 marks a byte that cannot start one.
        // For C3 A9 the length is 2: C3 keeps its low bits, 3, and A9 adds 0x29, so (3 << 6) |
        // 0x29 = U+00E9.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + size_t(len) > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const auto b = uint8_t(s[i + size_t(k)]);
            if ((b >> 6) != 2) ok = false;
            cp = (cp << 6) | (b & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // After a broken sequence only its first byte is skipped, so a valid character starting
        // right behind it is still read.
        i += ok ? size_t(len) : 1;
    }
    return out;
}

Font::Font() = default;

Font::~Font() {
    if (texture_) glDeleteTextures(1, &texture_);
    // Faces go before the library, because closing the library frees the faces it still holds.
    for (void* f : faces_)
        if (f) FT_Done_Face(static_cast<FT_Face>(f));
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

bool Font::load(const std::string& file, std::string& error) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib)) {
        error = "FreeType does not start";
        return false;
    }
    // Stored before the face is opened, so the destructor closes the library even when the load
    // fails below.
    library_ = lib;
    FT_Face face = nullptr;
    if (FT_New_Face(lib, file.c_str(), 0, &face)) {
        error = "cannot read the font " + file + " (package fonts-dejavu-core)";
        return false;
    }
    faces_[0] = face;
    // Drops a four-character ending: Sans.ttf gives Sans, and then Sans-Bold.ttf. A face that does
    // not open stays null, and glyph uses the regular one instead.
    const std::string stem = file.size() > 4 ? file.substr(0, file.size() - 4) : file;
    const char* suffixes[4] = {"", "-Bold.ttf", "-Oblique.ttf", "-BoldOblique.ttf"};
    for (int i = 1; i < 4; ++i) {
        FT_Face f = nullptr;
        faces_[i] = FT_New_Face(lib, (stem + suffixes[i]).c_str(), 0, &f) == 0 ? f : nullptr;
    }
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kAtlas, kAtlas, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    resetAtlas();
    return true;
}

void Font::resetAtlas() {
    std::vector<uint8_t> clear(size_t(kAtlas) * kAtlas * 4, 0);
    // A white corner for untextured rectangles drawn from the same texture.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) std::fill_n(&clear[(size_t(y) * kAtlas + size_t(x)) * 4], 4, uint8_t(255));
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kAtlas, kAtlas, GL_RGBA, GL_UNSIGNED_BYTE, clear.data());
    glyphs_.clear();
    // The pen starts to the right of the white corner, so no glyph overwrites it.
    penX_ = 4;
    penY_ = 2;
    rowHeight_ = 0;
}

// The reference points into glyphs_, which resetAtlas empties, so it must not be held across
// another call to glyph.
const Font::Glyph& Font::glyph(uint32_t cp, int pixelSize, int style) {
    if (!faces_[style]) style = 0;
    // Style, size and code point each have their own bits in the key. The fallback to the regular
    // face comes first, so a missing style shares the regular entries.
    const uint64_t key = (uint64_t(style) << 56) | (uint64_t(pixelSize) << 32) | cp;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    auto face = static_cast<FT_Face>(faces_[style]);
    if (currentSize_[style] != pixelSize) {
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize));
        currentSize_[style] = pixelSize;
    }
    Glyph g;
    g.index = FT_Get_Char_Index(face, cp);
    // A glyph that fails to load is kept as an empty one with no advance, so it is not tried again
    // on each use.
    if (FT_Load_Glyph(face, g.index, FT_LOAD_RENDER) != 0) return glyphs_[key] = g;
    const FT_Bitmap& bm = face->glyph->bitmap;
    const int w = int(bm.width), h = int(bm.rows);
    // Glyphs are packed in rows with 2 texels between them, so that linear filtering does not pick
    // up a neighbour. At pen 1003 a glyph 20 wide needs 1025 texels and starts a new row.
    if (penX_ + w + 2 > kAtlas) {
        penX_ = 2;
        penY_ += rowHeight_ + 2;
        rowHeight_ = 0;
    }
    if (penY_ + h + 2 > kAtlas) {
        // The atlas is full (many sizes in use): start again; layouts already made this frame
        // keep their coordinates only until the next glyph is added, which is acceptable for
        // one frame of text.
        resetAtlas();
        return glyph(cp, pixelSize, style);
    }
    if (w > 0 && h > 0) {
        std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
                p[0] = p[1] = p[2] = 255;
                // White with the coverage in alpha: multiplied by a vertex colour, the glyph takes
                // that colour. Rows are stepped by the bitmap's pitch, which may differ from its
                // width.
                p[3] = bm.buffer[y * bm.pitch + x];
            }
        glBindTexture(GL_TEXTURE_2D, texture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, penX_, penY_, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    }
    g.uvMin = {float(penX_) / kAtlas, float(penY_) / kAtlas};
    g.uvMax = {float(penX_ + w) / kAtlas, float(penY_ + h) / kAtlas};
    g.bearing = {float(face->glyph->bitmap_left), float(face->glyph->bitmap_top)};
    g.size = {float(w), float(h)};
    // FreeType counts advances in 64ths of a pixel: 640 is 10 pixels.
    g.advance = float(face->glyph->advance.x) / 64.0f;
    penX_ += w + 2;
    rowHeight_ = std::max(rowHeight_, h);
    return glyphs_[key] = g;
}

engine::Vec2 Font::measure(std::string_view utf8, float pixelSize) {
    TextBox box;
    box.max = {1e6f, 1e6f};
    box.pixelSize = pixelSize;
    // Without wrapping only a newline in the text starts another line.
    box.wrap = false;
    return layoutAt({{std::string(utf8), {}, false, false, 0}}, box, pixelSize).size;
}

TextLayout Font::layout(const std::vector<TextRun>& runs, const TextBox& box) {
    float size = std::max(1.0f, box.pixelSize);
    TextLayout l = layoutAt(runs, box, size);
    if (box.bestFit) {
        const engine::Vec2 room = box.max - box.min;
        // Each step takes off about a tenth and rounds down, 20 to 18 to 16 to 14, and stops at
        // minSize even if the text still does not fit. Half a pixel over is let through.
        while (size > box.minSize && (l.size.x > room.x + 0.5f || l.size.y > room.y + 0.5f)) {
            size = std::max(box.minSize, std::floor(size * 0.9f));
            l = layoutAt(runs, box, size);
        }
    }
    return l;
}

TextLayout Font::layoutAt(const std::vector<TextRun>& runs, const TextBox& box, float sizeF) {
    TextLayout out;
    auto face = static_cast<FT_Face>(faces_[0]);
    if (!face) return out;
    // A run's own size scales with the box's (best fit shrinks both).
    const float scale = box.pixelSize > 0 ? sizeF / box.pixelSize : 1.0f;
    int biggest = std::max(1, int(std::lround(sizeF)));
    for (const TextRun& r : runs)
        if (r.size > 0) biggest = std::max(biggest, int(std::lround(r.size * scale)));
    // The largest size in use sets the height of every line: at 16 with spacing 1, lines are
    // round(18.72) = 19 apart and the ascent is round(14.88) = 15.
    const float lineHeight = std::round(float(biggest) * 1.17f * box.lineSpacing);
    const float ascent = std::round(float(biggest) * 0.93f);
    const float width = box.max.x - box.min.x;

    // Characters with their looks, broken into lines: greedy at spaces, or inside a word
    // that alone is wider than the box.
    struct Ch {
        uint32_t cp;
        engine::Color color;
        int size;
        int style;
    };
    std::vector<Ch> chars;
    for (const TextRun& r : runs) {
        const int sz = r.size > 0 ? std::max(1, int(std::lround(r.size * scale))) : std::max(1, int(std::lround(sizeF)));
        const int style = (r.bold ? 1 : 0) + (r.italic ? 2 : 0);
        for (uint32_t cp : decodeUtf8(r.text)) chars.push_back({cp, r.color, sz, style});
    }

    struct Line {
        size_t begin, end;
        float width;
    };
    std::vector<Line> lines;
    const bool kern = FT_HAS_KERNING(face);
    // Both passes take their advances from here, so the widths measured for wrapping match the
    // places given to the glyphs.
    auto advanceOf = [&](size_t i, unsigned prev) {
        const Glyph& g = glyph(chars[i].cp, chars[i].size, chars[i].style);
        float a = g.advance;
        // Kerning pairs come from the regular face: other faces go without.
        if (kern && prev && g.index && chars[i].style == 0 && i > 0 && chars[i - 1].style == 0) {
            FT_Vector k;
            if (FT_Get_Kerning(face, prev, g.index, FT_KERNING_DEFAULT, &k) == 0) a += float(k.x) / 64.0f;
        }
        return a;
    };
    size_t start = 0;
    // The end itself counts as a start: text ending in a newline gets an empty last line, and
    // empty text gets one line.
    while (start <= chars.size()) {
        float x = 0, widthAtBreak = 0;
        size_t i = start, breakAt = std::string::npos;
        unsigned prev = 0;
        bool ended = false;
        for (; i < chars.size(); ++i) {
            if (chars[i].cp == '\n') {
                ended = true;
                break;
            }
            // The width is noted before the space is added, so a line broken here does not count
            // it when aligned.
            if (chars[i].cp == ' ') breakAt = i, widthAtBreak = x;
            const float a = advanceOf(i, prev);
            // The test on i leaves at least one character on every line, so a box narrower than a
            // glyph cannot stall the loop.
            if (box.wrap && x + a > width + 0.5f && i > start) {
                if (breakAt != std::string::npos && breakAt > start) {
                    lines.push_back({start, breakAt, widthAtBreak});
                    start = breakAt + 1;
                } else {
                    lines.push_back({start, i, x});
                    start = i;
                }
                // Leaves the inner loop and starts the next line, passing over the code that
                // closes a finished one.
                goto next;
            }
            x += a;
            prev = glyph(chars[i].cp, chars[i].size, chars[i].style).index;
        }
        lines.push_back({start, i, x});
        if (!ended) break;
        start = i + 1;
    next:;
    }

    out.lines = int(lines.size());
    const float total = lineHeight * float(lines.size());
    for (const Line& l : lines) out.size.x = std::max(out.size.x, l.width);
    out.size.y = total;
    float top = box.max.y;
    // The block's middle goes on the box's middle: a box from 0 to 100 with 38 of text gives a top
    // of 69.
    if (box.v == VAlign::Middle) top = std::round((box.max.y + box.min.y + total) * 0.5f);
    else if (box.v == VAlign::Bottom) top = box.min.y + total;
    for (size_t n = 0; n < lines.size(); ++n) {
        const Line& l = lines[n];
        float x = box.min.x;
        if (box.h == HAlign::Center) x = std::round((box.min.x + box.max.x - l.width) * 0.5f);
        else if (box.h == HAlign::Right) x = box.max.x - l.width;
        const float baseline = top - ascent - lineHeight * float(n);
        unsigned prev = 0;
        for (size_t i = l.begin; i < l.end; ++i) {
            // The kerning is added before the glyph is placed, since it shifts this glyph and not
            // only the ones after it.
            x += advanceOf(i, prev) - glyph(chars[i].cp, chars[i].size, chars[i].style).advance;  // kerning only
            const Glyph& g = glyph(chars[i].cp, chars[i].size, chars[i].style);
            if (g.size.x > 0) {
                PlacedGlyph p;
                // bearing.y is the glyph's top above the baseline: with a top of 12 and a height
                // of 14 it spans from 2 below the baseline to 12 above.
                p.min = {std::round(x + g.bearing.x), baseline + g.bearing.y - g.size.y};
                p.max = p.min + g.size;
                // FreeType rows go top down, our y goes up: the top of the quad takes row 0.
                p.uvMin = {g.uvMin.x, g.uvMax.y};
                p.uvMax = {g.uvMax.x, g.uvMin.y};
                p.color = chars[i].color;
                out.glyphs.push_back(p);
            }
            x += g.advance;
            prev = g.index;
        }
    }
    return out;
}

}  // namespace render::gl
