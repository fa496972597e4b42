// The game's pictures, drawn by our own code into one atlas at start-up: white shapes with
// soft edges that the user interface tints (hand, lock, key, flashlight, crouch, joystick
// rings ...). A name we have no painting for gets a rounded panel, so nothing is invisible.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace render::gl {

struct SpriteFrame {
    engine::Vec2 uvMin, uvMax;  // uvMin at the bottom left of the picture
    float border = 0;           // for nine-slice stretching: edge width as a fraction of the cell
    bool painted = false;       // false: the fallback panel
};

class SpriteAtlas {
public:
    SpriteAtlas() = default;
    ~SpriteAtlas();
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    // Paints every known picture and uploads the atlas (needs a GL context).
    void init();
    const SpriteFrame& find(const std::string& name) const;
    unsigned texture() const { return texture_; }
    static constexpr int kCell = 128;
    static constexpr int kAtlas = 2048;

private:
    unsigned texture_ = 0;
    std::map<std::string, SpriteFrame, std::less<>> frames_;
    SpriteFrame fallback_;
};

}  // namespace render::gl
