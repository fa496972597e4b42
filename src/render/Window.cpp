/*
 * Opens an SDL window with its GL context, draws its icon and paces its frames. openOffscreen only
 * prepares the environment and the options, then goes through open like any other window. A Window
 * owns its SDL window and context and releases them when destroyed. In a frame loop swap comes
 * first and limitFrameRate after it, since the limiter judges from the time already passed whether
 * the swap did the waiting.
 */
#include "render/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace render {

bool displayAvailable() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool offscreen = driver && std::strcmp(driver, "offscreen") == 0;
    // With the offscreen driver chosen and SDL_VIDEODRIVER unset this is false; with any other
    // driver it is true whatever the variable says.
    const bool ok = !offscreen || (asked && std::strcmp(asked, "offscreen") == 0);
    if (!ok) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return ok;
}

// The icon: a clock face with its hands at ten to two, in moonlight colours on black.
static SDL_Surface* makeIcon() {
    const int n = 64;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    auto* px = static_cast<uint8_t*>(s->pixels);
    // Distance from a point to a segment: t is the point's projection along it, clamped to the
    // ends. For (0, 5) and the segment from (0, 0) to (15, -15), t is -75/450, becomes 0, and the
    // distance is 5. The two ends must differ, or this divides by zero.
    auto segDist = [](float px, float py, float ax, float ay, float bx, float by) {
        const float dx = bx - ax, dy = by - ay;
        float t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy);
        t = std::fmax(0.0f, std::fmin(1.0f, t));
        return std::hypot(px - ax - t * dx, py - ay - t * dy);
    };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Pixel centres measured from the middle of the icon, from -31.5 to 31.5. Y grows
            // downwards, so a hand ending at (-12, -9) points up and left.
            const float fx = float(x) + 0.5f - n / 2.0f, fy = float(y) + 0.5f - n / 2.0f;
            const float r = std::hypot(fx, fy);
            // Used as alpha: 1 up to radius 29 and 0 from 30, a one-pixel fade that smooths the
            // edge.
            float face = std::fmax(0.0f, std::fmin(1.0f, 30.0f - r));         // disc
            // Strongest at radius 27 and gone two pixels to either side; radius 28 gives 0.5.
            float rim = std::fmax(0.0f, 1.0f - std::fabs(r - 27.0f) / 2.0f);   // ring
            float hands = std::fmax(0.0f, 1.0f - segDist(fx, fy, 0, 0, -12, -9) / 1.8f);
            hands = std::fmax(hands, std::fmax(0.0f, 1.0f - segDist(fx, fy, 0, 0, 15, -15) / 1.3f));
            float ticks = 0;
            for (int k = 0; k < 12; ++k) {
                const float a = float(k) * 3.14159265f / 6.0f;
                ticks = std::fmax(ticks, std::fmax(0.0f, 1.0f - segDist(fx, fy, 21 * std::sin(a), 21 * std::cos(a), 24 * std::sin(a), 24 * std::cos(a)) / 1.2f));
            }
            // The strongest shape wins instead of a sum, so ink stays within 1 where shapes
            // overlap and the colours below stay within a byte (at most 200, 212 and 230).
            const float ink = std::fmax(rim, std::fmax(hands, ticks));
            // Rows are stepped by pitch, which may be larger than 64 * 4 bytes.
            uint8_t* p = px + y * s->pitch + x * 4;
            p[0] = uint8_t(20 + 180 * ink);
            p[1] = uint8_t(22 + 190 * ink);
            p[2] = uint8_t(30 + 200 * ink);
            p[3] = uint8_t(255 * face);
        }
    return s;
}

std::unique_ptr<Window> Window::openOffscreen(int width, int height, std::string& error) {
    // The final 0 keeps a value already in the environment. Both are set before open, because SDL
    // picks its video driver when the subsystem starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    WindowOptions o;
    o.width = width;
    o.height = height;
    o.hidden = true;
    o.resizable = false;
    const char* es = std::getenv("MORVANETH_GLES");
    // Unset, empty and "0" mean desktop GL; any other value asks for ES.
    o.gles = es && *es && std::strcmp(es, "0") != 0;
    return open(o, error);
}

std::unique_ptr<Window> Window::open(const WindowOptions& o, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // These have to be set before the window is created, as SDL uses them for both the window and
    // its context.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, o.gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, o.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* w = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!w) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GLContext c = SDL_GL_CreateContext(w);
    if (!c) {
        // The error text is taken before the window is destroyed, since later SDL calls may
        // replace it.
        error = std::string(o.gles ? "cannot make an OpenGL ES 3.0 context: " : "cannot make an OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(w);
        return nullptr;
    }
    std::unique_ptr<Window> win(new Window());
    win->window_ = w;
    win->context_ = c;
    win->fullscreen_ = o.fullscreen;
    win->gles_ = o.gles;
    // Acts on the context just made current. When it is refused, limitFrameRate does all the
    // pacing.
    win->vsync_ = SDL_GL_SetSwapInterval(1) == 0;
    if (SDL_Surface* icon = makeIcon()) {
        SDL_SetWindowIcon(w, icon);
        // SDL keeps its own copy of the icon, so the surface can go at once.
        SDL_FreeSurface(icon);
    }
    SDL_SetWindowMinimumSize(w, 320, 180);
    win->lastFrame_ = SDL_GetPerformanceCounter();
    return win;
}

Window::~Window() {
    // The context goes before its window, and both before the video subsystem.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    return h;
}

void Window::windowSize(int& w, int& h) const { SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &w, &h); }

void Window::setFullscreen(bool on) {
    if (on == fullscreen_) return;
    SDL_SetWindowFullscreen(static_cast<SDL_Window*>(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    fullscreen_ = on;
}

void Window::swap() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_)); }

void Window::limitFrameRate(int fps) {
    const Uint64 freq = SDL_GetPerformanceFrequency();
    // Length of a frame in counter ticks; an fps of 0 or less counts as 60, which also avoids a
    // division by zero.
    const Uint64 frame = freq / Uint64(fps > 0 ? fps : 60);
    Uint64 now = SDL_GetPerformanceCounter();
    // Vsync paces us already unless the swap came back far too soon (a driver that ignores it).
    if (!vsync_ || now - lastFrame_ < frame / 2) {
        while (now - lastFrame_ < frame) {
            const Uint64 left = frame - (now - lastFrame_);
            // Sleeps up to the last millisecond and spins through the rest, because SDL_Delay may
            // overshoot. With 5.4 ms left it sleeps 4; with less than 2 ms left it only spins.
            if (left * 1000 / freq > 1) SDL_Delay(Uint32(left * 1000 / freq - 1));
            now = SDL_GetPerformanceCounter();
        }
    }
    // Taken after the wait, so a late frame is not made up for by shorter ones.
    lastFrame_ = now;
}

}  // namespace render
