// An offscreen picture with its depth, drawn at a share of the window's resolution and then
// stretched onto the window.
#pragma once

namespace render::gl {

class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Binds the target for drawing, made or resized to width × height; false if the driver
    // refuses such a framebuffer (the caller then draws straight to the window).
    bool bind(int width, int height);
    // Stretches the picture over the window's framebuffer (width × height), smoothly, and
    // leaves the window's framebuffer bound.
    void blitToWindow(int width, int height) const;

private:
    void release();
    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
    bool broken_ = false;
};

}  // namespace render::gl
