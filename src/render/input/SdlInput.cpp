/*
 * Drains SDL's event queue in poll() and turns each event into calls on the world's engine input,
 * while window changes go back to the caller as flags. Pointer events also reach the sink, if one
 * is set, as pointer 0 for the mouse and 1 upwards for fingers. The flag relative_ ties the parts
 * together: applyCursor() sets it from the mode and the game's cursor wishes, and poll() reads it
 * to treat mouse motion either as pure look movement or as a position. A change of the game's
 * cursor wishes therefore takes effect only once applyCursor() has run.
 */
#include "render/input/SdlInput.h"

#include <SDL.h>

#include "engine/input/Input.h"
#include "render/Window.h"

namespace render {

namespace {

// The three ranges work by offset, so engine::Key must list letters, digits 1 to 9 and F1 to F12
// in SDL's order without gaps: SDL_SCANCODE_C is 2 past A and becomes Key::A + 2. Scancodes name
// physical positions, so the keyboard layout doesn't matter here.
engine::Key keyOf(SDL_Scancode s) {
    using engine::Key;
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return Key(int(Key::A) + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return Key(int(Key::Alpha1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12) return Key(int(Key::F1) + (s - SDL_SCANCODE_F1));
    switch (s) {
    // SDL places 0 after 9, outside the range handled above.
    case SDL_SCANCODE_0: return Key::Alpha0;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_LCTRL: return Key::LeftControl;
    case SDL_SCANCODE_RCTRL: return Key::RightControl;
    case SDL_SCANCODE_LALT: return Key::LeftAlt;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_AC_BACK: return Key::Escape;  // the back key
    case SDL_SCANCODE_RETURN: return Key::Return;
    case SDL_SCANCODE_KP_ENTER: return Key::Return;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_UP: return Key::UpArrow;
    case SDL_SCANCODE_DOWN: return Key::DownArrow;
    case SDL_SCANCODE_LEFT: return Key::LeftArrow;
    case SDL_SCANCODE_RIGHT: return Key::RightArrow;
    default: return Key::None;
    }
}

engine::Key mouseKey(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return engine::Key::Mouse0;
    case SDL_BUTTON_RIGHT: return engine::Key::Mouse1;
    case SDL_BUTTON_MIDDLE: return engine::Key::Mouse2;
    default: return engine::Key::None;
    }
}

}  // namespace

SdlInput::SdlInput(engine::World& world, Window& window, InputMode mode) : world_(world), window_(window), mode_(mode) {
    // Touches are our own pointers; the mouse must not pretend to be a finger or the reverse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

// Applies the cursor at once, so that a switch to touch mode frees a captured mouse without
// waiting for the next frame.
void SdlInput::setMode(InputMode m) {
    mode_ = m;
    applyCursor();
}

// Mouse events come in window units, which can differ from drawable pixels on high-density
// screens. With a window of 800x600 and a drawable of 1600x1200, (100, 150) becomes (200, 1200 -
// 300) = (200, 900). A window size of zero falls back to a factor of 1.
engine::Vec2 SdlInput::toPixels(int x, int y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(static_cast<SDL_Window*>(window_.sdlWindow()), &ww, &wh);
    const float sx = ww > 0 ? float(window_.width()) / float(ww) : 1.0f;
    const float sy = wh > 0 ? float(window_.height()) / float(wh) : 1.0f;
    return {float(x) * sx, float(window_.height()) - float(y) * sy};
}

WindowEvents SdlInput::poll() {
    WindowEvents w;
    engine::Input& in = engine::input(world_);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: w.quit = true; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            // Releases everything, so that no key counts as held while the window is out of focus.
            case SDL_WINDOWEVENT_FOCUS_LOST: w.focusLost = true; in.releaseAll(); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: w.focusGained = true; break;
            case SDL_WINDOWEVENT_MINIMIZED: w.minimized = true; break;
            case SDL_WINDOWEVENT_RESTORED: w.restored = true; break;
            case SDL_WINDOWEVENT_SIZE_CHANGED: w.resized = true; break;
            default: break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            // The press that toggles fullscreen is kept from the engine, and holding the keys
            // toggles just once because repeats are excluded.
            if (down && !e.key.repeat &&
                (e.key.keysym.scancode == SDL_SCANCODE_F11 ||
                 (e.key.keysym.scancode == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
                w.toggleFullscreen = true;
                break;
            }
            if (e.key.repeat) break;
            in.setKey(keyOf(e.key.keysym.scancode), down);
            break;
        }
        case SDL_MOUSEMOTION:
            // A captured mouse has no useful position, so only its relative movement is passed on
            // and the sink hears nothing.
            if (relative_) {
                // Screen y grows downwards; looking up is a positive "Mouse Y".
                in.addMouseDelta({float(e.motion.xrel), -float(e.motion.yrel)});
            } else {
                const engine::Vec2 p = toPixels(e.motion.x, e.motion.y);
                in.setPointerPosition(p);
                // With a free cursor in keyboard mode, one motion both moves the pointer and feeds
                // the look axes.
                if (mode_ == InputMode::Keyboard) in.addMouseDelta({float(e.motion.xrel), -float(e.motion.yrel)});
                if (sink_) sink_({PointerAction::Move, 0, p});
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            in.setKey(mouseKey(e.button.button), down);
            // Every button counts as a key, but only the left one with a free cursor also acts as
            // a pointer press.
            if (relative_ || e.button.button != SDL_BUTTON_LEFT) break;
            const engine::Vec2 p = toPixels(e.button.x, e.button.y);
            in.setPointerPosition(p);
            if (sink_) sink_({down ? PointerAction::Down : PointerAction::Up, 0, p});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // Touch coordinates are 0..1 of the window from the top left.
            const engine::Vec2 p{e.tfinger.x * float(window_.width()), (1.0f - e.tfinger.y) * float(window_.height())};
            const PointerAction::Kind k = e.type == SDL_FINGERDOWN ? PointerAction::Down : e.type == SDL_FINGERUP ? PointerAction::Up : PointerAction::Move;
            // Keeps the low 16 bits and adds 1, so that a finger never gets the mouse's id 0:
            // finger 0 becomes 1.
            const int id = 1 + int(e.tfinger.fingerId & 0xffff);
            in.setTouch(id, p, e.type != SDL_FINGERUP);
            if (sink_) sink_({k, id, p});
            break;
        }
        case SDL_MOUSEWHEEL: {
            // SDL negates the wheel values under flipped scrolling; multiplying by -1 gives both
            // settings the same sign.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            in.addScroll({flip * float(e.wheel.x), flip * float(e.wheel.y)});
            break;
        }
        default: break;
        }
    }
    return w;
}

void SdlInput::applyCursor() {
    engine::Input& in = engine::input(world_);
    const bool wantRelative = mode_ == InputMode::Keyboard && (in.cursorLocked || !in.cursorVisible);
    // Calls SDL only on a change, since this runs every frame.
    if (wantRelative != relative_) {
        SDL_SetRelativeMouseMode(wantRelative ? SDL_TRUE : SDL_FALSE);
        relative_ = wantRelative;
    }
    if (!relative_) SDL_ShowCursor(in.cursorVisible || mode_ == InputMode::Touch ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace render
