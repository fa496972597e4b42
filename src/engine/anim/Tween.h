// The pieces animation is made of: easing curves, a curve from one value of a property to
// another, and the reader that turns a tween written in scene data into one.
//
// A tween in data (a map; every key but "property" may be left out):
//   {"target": "Hinge",                       // a child path from the animation's own object
//                                             // ("" or absent: the object itself), or {"ref": PATH}
//    "property": "Transform.localEulerAngles", // see PropertyBinding.h
//    "from": [0, 0, 0],                       // absent: the value the property has when first moved
//    "to": [0, 90, 0],
//    "easing": "inOutSine"}                   // linear, inQuad, outQuad, inOutQuad, inCubic,
//                                             // outCubic, inOutCubic, inSine, outSine,
//                                             // inOutSine, smoothStep, step
#pragma once

#include <initializer_list>
#include <string>

#include "engine/anim/PropertyBinding.h"

namespace engine {

enum class Easing { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InSine, OutSine, InOutSine, SmoothStep, Step };

// The eased fraction of t in [0, 1].
float ease(Easing e, float t);
// The easing of that name; false when unknown.
bool easingFromName(std::string_view name, Easing& out);

// A property moved from one value to another.
struct TweenCurve {
    PropertyBinding binding;
    Value from;  // null until known: taken from the property when first applied
    Value to;
    Easing easing = Easing::Linear;

    // Writes the value at u in [0, 1] of the way; false when the property could not be written.
    bool apply(float u);
};

// Reads a map written in data; reports unknown keys and wrong kinds with the place.
class DataMap {
public:
    DataMap(const Value& v, std::string where) : v_(v), where_(std::move(where)) {}
    // "" when `v` is a map whose keys are all in `allowed`.
    std::string check(std::initializer_list<const char*> allowed) const;
    const Value* get(std::string_view key) const { return v_.isMap() ? v_.member(key) : nullptr; }
    // Each reads the key if present; returns an error text (with the place) or "".
    std::string number(std::string_view key, float& out) const;
    std::string boolean(std::string_view key, bool& out) const;
    std::string text(std::string_view key, std::string& out) const;
    const std::string& where() const { return where_; }

private:
    const Value& v_;
    std::string where_;
};

// Reads "target", "property", "from", "to", "easing" of a tween in data into `curve`. The target
// is resolved once the scene's tree exists (through ctx); `owner` is the object relative paths
// start from. `curve` must stay where it is until the scene is built.
std::string readTweenCurve(const DataMap& m, SceneObject& owner, DecodeContext& ctx, TweenCurve& curve);

// Describes a curve back as data (for printing and tools).
Value describeCurve(const TweenCurve& c);

}  // namespace engine
