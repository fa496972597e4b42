// SDL events into the engine's input: keys by their names, mouse buttons, mouse motion as
// the look axes, the wheel, fingers as touches, the pointer position (origin bottom left, in
// drawable pixels). In keyboard
// mode the mouse is captured (relative mode) whenever the game locks the pointer, so that
// moving it looks around; in touch mode the mouse and real touches press the on-screen
// controls through the user interface's pointer routing.
#pragma once

#include <functional>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "render/DesktopSettings.h"

namespace render {

class Window;

// What happened to the window since the last poll.
struct WindowEvents {
    bool quit = false;
    bool focusLost = false;
    bool focusGained = false;
    bool minimized = false;
    bool restored = false;
    bool resized = false;
    bool toggleFullscreen = false;  // F11, Alt+Return
};

// A pointer (the mouse in touch mode, or a finger) pressed, moved or released at a position
// in drawable pixels from the bottom left.
struct PointerAction {
    enum Kind { Down, Move, Up } kind = Move;
    int pointerId = 0;  // 0 the mouse, 1.. fingers
    engine::Vec2 position{0, 0};
};

class SdlInput {
public:
    SdlInput(engine::World& world, Window& window, InputMode mode);

    // Reads every pending SDL event.
    WindowEvents poll();
    // Follows the game's pointer wishes (visible, locked) after a frame.
    void applyCursor();
    // Where pointer actions go in touch mode (the user interface); none: they only move the
    // engine's pointer and mouse buttons.
    void setPointerSink(std::function<void(const PointerAction&)> sink) { sink_ = std::move(sink); }
    InputMode mode() const { return mode_; }
    void setMode(InputMode m);

private:
    engine::Vec2 toPixels(int x, int y) const;
    engine::World& world_;
    Window& window_;
    InputMode mode_;
    bool relative_ = false;
    std::function<void(const PointerAction&)> sink_;
};

}  // namespace render
