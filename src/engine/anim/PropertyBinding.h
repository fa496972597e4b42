// What animation moves: one property of one scene object, named by a path of the form
//
//   Transform.localPosition   Transform.localEulerAngles   Transform.localScale
//   SceneObject.active
//   TYPE.FIELD                any registered designer field of any component type
//                             ("Image.color", "Light.intensity", "Image.raycastTarget")
//   TYPE.enabled              the component's enabled flag ("Canvas.enabled")
//
// each optionally followed by one element: ".x" ".y" ".z" ".w" or ".r" ".g" ".b" ".a"
// ("Transform.localEulerAngles.y", "Image.color.a"). Fields are read and written through the
// registry, so animation drives components of any service, including ones this folder does not
// know. Values are the registry's loose Values: numbers, lists of numbers (vectors, colours),
// booleans.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/TypeInfo.h"
#include "engine/core/SceneObject.h"

namespace engine {

struct PropertyPath {
    enum class Kind { LocalPosition, LocalEuler, LocalScale, Active, Field, Enabled };
    Kind kind = Kind::LocalPosition;
    const TypeInfo* type = nullptr;    // Field, Enabled: the component type
    const FieldInfo* field = nullptr;  // Field: the designer field
    int element = -1;                  // -1: the whole value, else the index of one element
    std::string text;                  // as written, for messages
};

// Parses a property path; returns an error text naming what is wrong, or "".
std::string parsePropertyPath(std::string_view text, PropertyPath& out);

// A property path bound to one object. The component is looked up on first use and again
// whenever the one found has gone.
class PropertyBinding {
public:
    PropertyBinding() = default;
    PropertyBinding(SceneObject& target, PropertyPath path) : target_(&target), path_(std::move(path)) {}

    // "" when the target exists and carries the component the path names.
    std::string check() const;
    bool bound() const { return target_.get() != nullptr; }
    SceneObject* target() const { return target_.get(); }
    const PropertyPath& path() const { return path_; }

    // Reads the current value; false when the target or its component is gone.
    bool read(Value& out) const;
    // Writes a value (ints are rounded for int fields); false when it could not be written.
    bool write(const Value& v);

private:
    Component* component() const;
    Ref<SceneObject> target_;
    mutable Ref<Component> component_;
    PropertyPath path_;
};

// Blends two values at t in [0, 1]: numbers and equal-length lists of numbers linearly;
// anything else steps, giving `b` as soon as t > 0 and `a` only at t = 0 (an object switched on
// by a fade is on for the whole fade and off only once it has faded back).
Value interpolate(const Value& a, const Value& b, float t);

// Brings a value written in data to the shape the property reads back as: a "#RRGGBB" colour
// becomes [r, g, b, a], a bool stays a bool. Returns an error text or "".
std::string normalizePropertyValue(const PropertyPath& path, Value& v);

}  // namespace engine
