// Flat drawing over the world in screen pixels (origin bottom left): coloured and textured
// quads and triangles, batched until the texture changes or the frame ends.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "render/gl/Shader.h"
#include "render/gl/StreamBuffer.h"

namespace render::gl {

class Batch2D {
public:
    Batch2D() = default;
    Batch2D(const Batch2D&) = delete;
    Batch2D& operator=(const Batch2D&) = delete;

    bool init(std::string& error);
    // Fills the whole bound framebuffer with one colour.
    static void clearScreen(const engine::Color& c);
    void begin(int width, int height);
    // An axis-aligned quad from `min` to `max` with atlas coordinates (uvMin at min).
    void quad(unsigned texture, engine::Vec2 min, engine::Vec2 max, engine::Vec2 uvMin, engine::Vec2 uvMax, const engine::Color& c);
    // A quad with free corners (rotated widgets), corners counter-clockwise from bottom left.
    void quad(unsigned texture, const engine::Vec2 p[4], const engine::Vec2 uv[4], const engine::Color& c);
    void triangle(unsigned texture, const engine::Vec2 p[3], const engine::Vec2 uv[3], const engine::Color& c);
    // Limits drawing to a rectangle (a mask); an empty one clears the limit.
    void setClip(engine::Vec2 min, engine::Vec2 max);
    void clearClip();
    void end();

private:
    struct Vertex {
        float x, y, u, v;
        float r, g, b, a;
    };
    void flush();
    void use(unsigned texture);
    Shader shader_;
    StreamBuffer buffer_;
    unsigned texture_ = 0;
    std::vector<Vertex> verts_;
    int width_ = 1, height_ = 1;
};

}  // namespace render::gl
