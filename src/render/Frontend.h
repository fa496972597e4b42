// Everything the desktop shows and plays for one world: the 3D scene, the user interface over
// it and the sound. Made after the window (it needs the GL context).
#pragma once

#include <memory>
#include <string>

#include "engine/core/World.h"

namespace render {

class SdlInput;
struct DesktopSettings;

class Frontend {
public:
    explicit Frontend(engine::World& world);
    ~Frontend();
    Frontend(const Frontend&) = delete;
    Frontend& operator=(const Frontend&) = delete;

    // Compiles the shaders, loads the font, opens the sound device (silent when there is none).
    bool init(std::string& error);
    // Routes the pointer (touch mode) to the user interface.
    void connectInput(SdlInput& input);
    // Before the world's step: the screen size the interface is laid out for.
    void beginFrame(int width, int height);
    // Draws the frame into the window's framebuffer: the world, then the interface over it.
    void draw(int width, int height);
    // The share of the window's resolution the world is drawn at (see ResolutionScale.h):
    // 1 by default; 0 picks it from the drawing time, frame by frame.
    void setRenderScale(float share);
    float renderScale() const;
    // Whether the last frame drew the world (not when an opaque panel covered the screen).
    bool worldDrawn() const { return worldDrawn_; }
    // Writes what was last drawn as a PNG.
    bool screenshot(const std::string& file, int width, int height, std::string& error) const;
    // The game asked to quit.
    bool quitRequested() const;
    // The desktop's volumes (over the game's own mixer).
    void applySettings(const DesktopSettings& s);
    // True when sound is heard (a device was found).
    bool hasSound() const;

private:
    struct Impl;
    engine::World& world_;
    std::unique_ptr<Impl> impl_;
    bool worldDrawn_ = false;
};

}  // namespace render
