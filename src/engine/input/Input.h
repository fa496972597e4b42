// Input: keys and mouse buttons (went down, held, went up this frame), the named axes
// "Horizontal", "Vertical", "Mouse X", "Mouse Y", the buttons "Jump" (Space), "Submit"
// (Return), "Cancel" (Escape), "Fire1" (left mouse button or LeftControl) and "Fire2" (right
// mouse button or LeftAlt), the pointer position, visibility and lock, the scroll wheel, and
// touches. The desktop front end or a scenario feeds the raw state at any time; the frame
// samples it once, at its start, so every component of a frame sees the same input.
//
// Touches: each finger has an id; a touch is reported Began in the first frame it is seen,
// Moved or Stationary while it stays down, and Ended in the frame after it is lifted (a tap
// between two frames is seen as Began, then Ended).
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine {

enum class Key {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, LeftShift, RightShift, LeftControl, RightControl, LeftAlt, Escape, Return, Tab, Backspace,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Mouse0, Mouse1, Mouse2,
    Count
};

// Names as the game and the scenarios write them: E, Space, LeftShift, 1, mouse0 ...
std::optional<Key> keyFromName(std::string_view name);
std::string_view keyName(Key k);

struct Touch {
    enum class Phase { Began, Moved, Stationary, Ended };
    int id = 0;
    Vec2 position{0, 0};       // screen pixels, origin bottom left
    Vec2 deltaPosition{0, 0};  // since the previous frame
    Phase phase = Phase::Began;
};

class Input : public Service {
public:
    // ---- fed by the front end or a scenario ----
    void setKey(Key k, bool down);
    // Sets a named axis to a value that holds until changed; NaN hands it back to the keys.
    void setAxis(const std::string& name, float value);
    void clearAxis(const std::string& name);
    // Mouse motion in pixels since the last frame (the "Mouse X"/"Mouse Y" axes).
    void addMouseDelta(Vec2 pixels);
    void setPointerPosition(Vec2 p);
    // Scroll wheel steps since the last frame (y: away from the user is positive).
    void addScroll(Vec2 steps);
    // A finger at `position`, down or lifted.
    void setTouch(int id, Vec2 position, bool down);
    void releaseAll();

    // ---- read by components ----
    bool getKey(Key k) const { return held_[size_t(k)]; }
    bool getKeyDown(Key k) const { return down_[size_t(k)]; }
    bool getKeyUp(Key k) const { return up_[size_t(k)]; }
    bool getMouseButton(int b) const { return getKey(mouseKey(b)); }
    bool getMouseButtonDown(int b) const { return getKeyDown(mouseKey(b)); }
    bool getMouseButtonUp(int b) const { return getKeyUp(mouseKey(b)); }
    // "Horizontal", "Vertical": -1..1 from A/D, W/S and the arrows unless set; "Mouse X",
    // "Mouse Y": this frame's mouse motion scaled as look input; unknown names read 0.
    float getAxis(std::string_view name) const;
    // Named buttons (see the top of this file); unknown names read false.
    bool getButton(std::string_view name) const;
    bool getButtonDown(std::string_view name) const;
    bool getButtonUp(std::string_view name) const;
    Vec2 pointerPosition() const { return pointer_; }
    Vec2 mouseScrollDelta() const { return scrollFrame_; }
    bool anyKey() const;
    bool anyKeyDown() const;
    int touchCount() const { return int(touches_.size()); }
    const Touch& getTouch(int i) const { return touches_.at(size_t(i)); }
    const std::vector<Touch>& touches() const { return touches_; }

    bool cursorVisible = true;
    bool cursorLocked = false;
    float mouseAxisScale = 0.1f;  // axis units per pixel of mouse motion

    void frameStart() override;

    // When set, every change of the input as a scenario line ("key down W", "mouse 3 -2"):
    // what a recording of the run writes.
    std::function<void(const std::string&)> recordLine;

private:
    static Key mouseKey(int b) { return b == 0 ? Key::Mouse0 : b == 1 ? Key::Mouse1 : Key::Mouse2; }
    static constexpr size_t N = size_t(Key::Count);
    std::array<bool, N> raw_{}, pressedEvent_{}, held_{}, down_{}, up_{};
    std::map<std::string, float, std::less<>> axisOverride_;
    Vec2 mouseAccum_{0, 0}, mouseFrame_{0, 0};
    Vec2 pointer_{0, 0};
    Vec2 scrollAccum_{0, 0}, scrollFrame_{0, 0};
    struct RawTouch {
        Vec2 position{0, 0};
        bool down = false;
    };
    std::map<int, RawTouch> rawTouches_;
    std::map<int, Vec2> touchLast_;  // touches reported last frame, by id
    std::vector<Touch> touches_;
};

// The world's input service (every world made by the engine has one).
Input& input(World& w);

// A float as text that reads back to the very same float (what recordings write).
std::string exactText(float v);

}  // namespace engine
