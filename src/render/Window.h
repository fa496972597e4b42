// The game's window: SDL2 with an OpenGL 3.3 core context, or an OpenGL ES 3.0 context (what
// phones give) when asked, vsync where the driver gives it (else a frame limiter), the title
// "Morvaneth" and an icon drawn by our code.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace render {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool resizable = true;
    bool hidden = false;  // tests: draw without showing anything
    bool gles = false;    // an OpenGL ES 3.0 context instead of desktop GL 3.3 core
    std::string title = "Morvaneth";
};

// True when SDL can open windows on a real display. The "offscreen" driver counts only when
// asked for by SDL_VIDEODRIVER (screenshots and tests), never as a silent fallback.
bool displayAvailable();

class Window {
public:
    // Null with `error` set when no window or GL 3.3 context can be made.
    static std::unique_ptr<Window> open(const WindowOptions& o, std::string& error);
    // A hidden window of a fixed size on SDL's offscreen driver (unless another is asked for),
    // silent sound: for pictures, tests and benchmarks without a display. MORVANETH_GLES=1 in
    // the environment gives it an OpenGL ES 3.0 context, so the same tests run on ES.
    static std::unique_ptr<Window> openOffscreen(int width, int height, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Drawable size in pixels.
    int width() const;
    int height() const;
    // The window's size in screen units (what WindowOptions asks for; differs on high-DPI screens).
    void windowSize(int& w, int& h) const;
    void setFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    void swap();
    // Waits out the rest of the frame when vsync is not in force (cap at `fps`).
    void limitFrameRate(int fps);
    bool vsync() const { return vsync_; }
    bool gles() const { return gles_; }
    void* sdlWindow() const { return window_; }

private:
    Window() = default;
    void* window_ = nullptr;  // SDL_Window
    void* context_ = nullptr; // SDL_GLContext
    bool fullscreen_ = false;
    bool vsync_ = false;
    bool gles_ = false;
    unsigned long long lastFrame_ = 0;
};

}  // namespace render
