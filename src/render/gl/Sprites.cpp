/*
 * Paints the interface pictures into one atlas in memory, uploads it with mipmaps and answers
 * lookups by name with the area of the texture to draw. Names that share a picture share a cell.
 * Painting must come before lookups, since it fills both the frame table and the fallback.
 */
#include "render/gl/Sprites.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/gfx/Sprites.h"

namespace render::gl {

using engine::Vec2;

SpriteAtlas::~SpriteAtlas() {
    if (texture_) glDeleteTextures(1, &texture_);
}

void SpriteAtlas::init() {
    const int perRow = kAtlas / kCell;
    std::vector<uint8_t> pixels(size_t(kAtlas) * kAtlas * 4, 0);
    int slot = 0;
    std::map<std::string, SpriteFrame, std::less<>> painted;
    for (const std::string& name : engine::spriteNames()) {
        if (engine::spritePicture(name) != name) continue;  // aliases share their picture
        // Cells fill row by row, 2048 / 128 = 16 to a row: slot 17 starts at (128, 128).
        const int cx = (slot % perRow) * kCell, cy = (slot / perRow) * kCell;
        ++slot;
        // The span -1..1 covers 124 of the 128 pixels: x = 2 gives (2.5 - 64) * 2 / 124, about
        // -0.99, while x = 0 falls outside at -1.02.
        const float px = 2.0f / float(kCell - 4);
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x) {
                // Two pixels of clear margin keep neighbours from bleeding into each other.
                const Vec2 p((float(x) + 0.5f - kCell / 2.0f) * px, (float(y) + 0.5f - kCell / 2.0f) * px);
                const float a = engine::spriteCoverage(name, p, px);
                uint8_t* o = &pixels[(size_t(cy + y) * kAtlas + size_t(cx + x)) * 4];
                o[0] = o[1] = o[2] = 255;
                o[3] = uint8_t(std::lround(a * 255));
            }
        SpriteFrame f;
        // Drawn one texel inside the cell, so linear filtering at full size doesn't reach the
        // neighbour.
        f.uvMin = {float(cx + 1) / kAtlas, float(cy + 1) / kAtlas};
        f.uvMax = {float(cx + kCell - 1) / kAtlas, float(cy + kCell - 1) / kAtlas};
        f.painted = true;
        f.border = engine::spriteBorder(name);
        painted[name] = f;
    }
    frames_ = painted;
    for (const std::string& name : engine::spriteNames())
        if (!painted.count(name)) frames_[name] = painted[engine::spritePicture(name)];
    // Unknown names get the panel's area and border, with `painted` false to tell them apart.
    fallback_ = painted["panel"];
    fallback_.painted = false;

    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kAtlas, kAtlas, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

const SpriteFrame& SpriteAtlas::find(const std::string& name) const {
    auto it = frames_.find(name);
    return it != frames_.end() ? it->second : fallback_;
}

}  // namespace render::gl
