/*
 * Keeps two copies of the input: the raw state, which the setters change at any time, and the
 * state of the frame, which frameStart derives from it and the key, button, scroll and touch
 * getters read. Presses, mouse motion and scrolling pile up between frames so that none is lost.
 * Axis overrides and the pointer position are the exception: they are read directly and change at
 * once. When recordLine is set, the setters also report their changes as text, before applying
 * them.
 */
#include "engine/input/Input.h"

#include <cmath>
#include <cstdio>

namespace engine {

namespace {
struct KeyNameEntry {
    const char* name;
    Key key;
};
// keyName writes these spellings and keyFromName reads them, case included. A key without an entry
// would be recorded as "None", which doesn't read back.
constexpr KeyNameEntry kKeyNames[] = {
    {"A", Key::A}, {"B", Key::B}, {"C", Key::C}, {"D", Key::D}, {"E", Key::E}, {"F", Key::F}, {"G", Key::G},
    {"H", Key::H}, {"I", Key::I}, {"J", Key::J}, {"K", Key::K}, {"L", Key::L}, {"M", Key::M}, {"N", Key::N},
    {"O", Key::O}, {"P", Key::P}, {"Q", Key::Q}, {"R", Key::R}, {"S", Key::S}, {"T", Key::T}, {"U", Key::U},
    {"V", Key::V}, {"W", Key::W}, {"X", Key::X}, {"Y", Key::Y}, {"Z", Key::Z},
    {"0", Key::Alpha0}, {"1", Key::Alpha1}, {"2", Key::Alpha2}, {"3", Key::Alpha3}, {"4", Key::Alpha4},
    {"5", Key::Alpha5}, {"6", Key::Alpha6}, {"7", Key::Alpha7}, {"8", Key::Alpha8}, {"9", Key::Alpha9},
    {"Space", Key::Space}, {"LeftShift", Key::LeftShift}, {"RightShift", Key::RightShift},
    {"LeftControl", Key::LeftControl}, {"RightControl", Key::RightControl}, {"LeftAlt", Key::LeftAlt},
    {"Escape", Key::Escape}, {"Return", Key::Return}, {"Tab", Key::Tab}, {"Backspace", Key::Backspace},
    {"UpArrow", Key::UpArrow}, {"DownArrow", Key::DownArrow}, {"LeftArrow", Key::LeftArrow}, {"RightArrow", Key::RightArrow},
    {"F1", Key::F1}, {"F2", Key::F2}, {"F3", Key::F3}, {"F4", Key::F4}, {"F5", Key::F5}, {"F6", Key::F6},
    {"F7", Key::F7}, {"F8", Key::F8}, {"F9", Key::F9}, {"F10", Key::F10}, {"F11", Key::F11}, {"F12", Key::F12},
    {"mouse0", Key::Mouse0}, {"mouse1", Key::Mouse1}, {"mouse2", Key::Mouse2},
};
}  // namespace

std::optional<Key> keyFromName(std::string_view name) {
    for (const auto& e : kKeyNames)
        if (name == e.name) return e.key;
    // Also accepts "Alpha7" for "7". The sum relies on Alpha0 to Alpha9 standing in a row in Key.
    if (name.size() == 6 && name.substr(0, 5) == "Alpha" && name[5] >= '0' && name[5] <= '9')
        return Key(size_t(Key::Alpha0) + size_t(name[5] - '0'));
    return std::nullopt;
}

std::string_view keyName(Key k) {
    for (const auto& e : kKeyNames)
        if (e.key == k) return e.name;
    return "None";
}

std::string exactText(float v) {
    char b[32];
    // Nine significant digits are enough to tell any two floats apart: 0.1f is written as
    // 0.100000001.
    std::snprintf(b, sizeof b, "%.9g", double(v));
    return b;
}

void Input::setKey(Key k, bool down) {
    // Count is one past the end of the arrays, and None stands for no key.
    if (k == Key::None || k == Key::Count) return;
    // A press while held counts again as a press; a release of a key that is up changes nothing.
    if (recordLine && (down || raw_[size_t(k)])) recordLine(std::string("key ") + (down ? "down " : "up ") + std::string(keyName(k)));
    raw_[size_t(k)] = down;
    // Only a press sets this mark and a release leaves it, so a quick tap survives until
    // frameStart.
    if (down) pressedEvent_[size_t(k)] = true;
}

void Input::setAxis(const std::string& name, float value) {
    if (recordLine) recordLine("axis " + name + " " + (std::isnan(value) ? std::string("clear") : exactText(value)));
    // NaN can't serve as a value here; it removes the override and is recorded just as clearAxis
    // records it.
    if (std::isnan(value)) axisOverride_.erase(name);
    else axisOverride_[name] = value;
}

void Input::clearAxis(const std::string& name) {
    if (recordLine) recordLine("axis " + name + " clear");
    axisOverride_.erase(name);
}

void Input::addMouseDelta(Vec2 pixels) {
    if (recordLine && (pixels.x != 0 || pixels.y != 0)) recordLine("mouse " + exactText(pixels.x) + " " + exactText(pixels.y));
    mouseAccum_ += pixels;
}

void Input::setPointerPosition(Vec2 p) {
    // Compared before the assignment, so a pointer that stays put adds no lines to the recording.
    if (recordLine && !(p == pointer_)) recordLine("cursor " + exactText(p.x) + " " + exactText(p.y));
    pointer_ = p;
}

void Input::addScroll(Vec2 steps) {
    if (recordLine) recordLine("scroll " + exactText(steps.x) + " " + exactText(steps.y));
    scrollAccum_ += steps;
}

void Input::setTouch(int id, Vec2 position, bool down) {
    if (recordLine) recordLine("touch " + std::to_string(id) + " " + exactText(position.x) + " " + exactText(position.y) + (down ? " down" : " up"));
    auto it = rawTouches_.find(id);
    if (it == rawTouches_.end()) {
        // The entry of a lifted finger stays in the map until frameStart has reported its end.
        if (!down) return;  // lifting a finger that was never down
        it = rawTouches_.emplace(id, RawTouch{}).first;
    }
    it->second.position = position;
    it->second.down = down;
}

// Drops what no frame has seen yet, but leaves held_ alone, so the next frameStart still reports
// the held keys as going up. The pointer keeps its position.
void Input::releaseAll() {
    if (recordLine) recordLine("input release");
    raw_.fill(false);
    pressedEvent_.fill(false);
    axisOverride_.clear();
    mouseAccum_ = {0, 0};
    scrollAccum_ = {0, 0};
    // Marked as lifted, not erased, so that components still get an Ended for each touch.
    for (auto& [id, t] : rawTouches_) t.down = false;
}

bool Input::anyKey() const {
    // Starts at 1 to skip Key::None; mouse buttons count as keys.
    for (size_t i = 1; i < N; ++i)
        if (held_[i]) return true;
    return false;
}

bool Input::anyKeyDown() const {
    for (size_t i = 1; i < N; ++i)
        if (down_[i]) return true;
    return false;
}

// Call it once per frame, before components read the input: a second call would clear the frame's
// presses, mouse motion and scrolling.
void Input::frameStart() {
    for (size_t i = 0; i < N; ++i) {
        const bool was = held_[i];
        // A press and release between two frames still counts as a press this frame.
        const bool now = raw_[i] || pressedEvent_[i];
        // For a tap between frames, raw_ is false but the mark is set: down and held now, up in
        // the next frame. A new press of a held key reads as down again, with no up in between.
        down_[i] = now && (!was || pressedEvent_[i]);
        up_[i] = was && !now;
        held_[i] = now;
        pressedEvent_[i] = false;
    }
    mouseFrame_ = mouseAccum_;
    mouseAccum_ = {0, 0};
    scrollFrame_ = scrollAccum_;
    scrollAccum_ = {0, 0};

    touches_.clear();
    for (auto it = rawTouches_.begin(); it != rawTouches_.end();) {
        const int id = it->first;
        const RawTouch raw = it->second;
        Touch t;
        t.id = id;
        t.position = raw.position;
        const auto last = touchLast_.find(id);
        // An id missing from touchLast_ hasn't been reported yet, so it begins even if the finger
        // is already up; the entry made here lets the next frame end it.
        if (last == touchLast_.end()) {
            t.phase = Touch::Phase::Began;  // a tap between frames ends in the next one
            touchLast_[id] = raw.position;
            ++it;
        } else if (!raw.down) {
            t.phase = Touch::Phase::Ended;
            t.deltaPosition = raw.position - last->second;
            // Forgetting the id in both maps lets the same finger begin afresh later. erase
            // returns the next entry, which keeps the loop valid.
            touchLast_.erase(last);
            it = rawTouches_.erase(it);
        } else {
            t.deltaPosition = raw.position - last->second;
            t.phase = t.deltaPosition == Vec2(0, 0) ? Touch::Phase::Stationary : Touch::Phase::Moved;
            last->second = raw.position;
            ++it;
        }
        touches_.push_back(t);
    }
}

// Two keys for the same direction count once, and opposite directions cancel to 0.
static float keyAxis(const Input& in, Key plus, Key plusAlt, Key minus, Key minusAlt) {
    float v = 0;
    if (in.getKey(plus) || in.getKey(plusAlt)) v += 1;
    if (in.getKey(minus) || in.getKey(minusAlt)) v -= 1;
    return v;
}

float Input::getAxis(std::string_view name) const {
    // An override wins over keys and mouse, and may introduce names that would otherwise read 0.
    if (auto it = axisOverride_.find(name); it != axisOverride_.end()) return it->second;
    if (name == "Horizontal") return keyAxis(*this, Key::D, Key::RightArrow, Key::A, Key::LeftArrow);
    if (name == "Vertical") return keyAxis(*this, Key::W, Key::UpArrow, Key::S, Key::DownArrow);
    // With the default scale of 0.1, 30 pixels of motion read as 3; this axis is not limited to
    // -1..1.
    if (name == "Mouse X") return mouseFrame_.x * mouseAxisScale;
    if (name == "Mouse Y") return mouseFrame_.y * mouseAxisScale;
    return 0;
}

namespace {
// The keys behind each named button.
struct ButtonKeys {
    const char* name;
    Key a, b;
};
constexpr ButtonKeys kButtons[] = {
    {"Jump", Key::Space, Key::None},         {"Submit", Key::Return, Key::None}, {"Cancel", Key::Escape, Key::None},
    {"Fire1", Key::Mouse0, Key::LeftControl}, {"Fire2", Key::Mouse1, Key::LeftAlt},
};
template <class F>
bool anyOf(std::string_view name, F test) {
    // Each key is tested by itself, so Fire1 reads as up when either of its keys goes up, even
    // while the other is held.
    for (const auto& b : kButtons)
        if (name == b.name) return test(b.a) || (b.b != Key::None && test(b.b));
    return false;
}
}  // namespace

bool Input::getButton(std::string_view name) const { return anyOf(name, [this](Key k) { return getKey(k); }); }
bool Input::getButtonDown(std::string_view name) const { return anyOf(name, [this](Key k) { return getKeyDown(k); }); }
bool Input::getButtonUp(std::string_view name) const { return anyOf(name, [this](Key k) { return getKeyUp(k); }); }

// Adds the service on first request, so callers always get a valid reference.
Input& input(World& w) {
    Input* in = w.service<Input>();
    if (!in) in = &w.addService<Input>();
    return *in;
}

}  // namespace engine
