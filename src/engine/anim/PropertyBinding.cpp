/*
 * Turns a text such as "Image.color.a" into a PropertyPath and reads or writes that property on an
 * object as a loose Value. parsePropertyPath() settles kind, type, field and element once, and
 * PropertyBinding relies on that result, so a path must come from a successful parse. Reads and
 * writes reach the component through a cache that renews itself. normalizePropertyValue() brings
 * data values into the shape in which interpolate() can blend them and write() takes them.
 */
#include "engine/anim/PropertyBinding.h"

#include "engine/core/Registry.h"
#include "engine/core/TypeInfo.h"

#include <cmath>

namespace engine {

namespace {

// Both spellings share one index, so "color.x" and "color.r" mean the same; -1 marks an unknown
// element.
int elementIndex(std::string_view e) {
    if (e == "x" || e == "r") return 0;
    if (e == "y" || e == "g") return 1;
    if (e == "z" || e == "b") return 2;
    if (e == "w" || e == "a") return 3;
    return -1;
}

Value vec3Value(const Vec3& v) { return Value::Array{Value(v.x), Value(v.y), Value(v.z)}; }

bool toVec3(const Value& v, Vec3& out) {
    if (!v.isArray() || v.array().size() != 3) return false;
    for (int i = 0; i < 3; ++i) {
        if (!v.array()[size_t(i)].isNumber()) return false;
        out[i] = float(v.array()[size_t(i)].number());
    }
    return true;
}

// Values written from code keep no decode context; numbers, lists and booleans need none.
DecodeContext& plainContext() {
    static DecodeContext ctx;
    return ctx;
}

}  // namespace

// Splits at the first two dots: "Image.color.a" gives type Image, field color and element 3. A
// fourth part stays in the element text and is refused as unknown. On an error `out` may be half
// filled and must not be used.
std::string parsePropertyPath(std::string_view text, PropertyPath& out) {
    out = PropertyPath{};
    out.text = std::string(text);
    const size_t dot = text.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 >= text.size())
        return "property '" + std::string(text) + "' must be TYPE.FIELD (Transform.localPosition, Image.color.a, SceneObject.active)";
    const std::string_view typeName = text.substr(0, dot);
    std::string_view rest = text.substr(dot + 1);
    std::string_view elem;
    if (const size_t d2 = rest.find('.'); d2 != std::string_view::npos) {
        elem = rest.substr(d2 + 1);
        rest = rest.substr(0, d2);
        out.element = elementIndex(elem);
        if (out.element < 0) return "property '" + std::string(text) + "': unknown element '" + std::string(elem) + "' (x, y, z, w or r, g, b, a)";
    }
    if (typeName == "Transform") {
        if (rest == "localPosition") out.kind = PropertyPath::Kind::LocalPosition;
        else if (rest == "localEulerAngles" || rest == "localRotation") out.kind = PropertyPath::Kind::LocalEuler;
        else if (rest == "localScale") out.kind = PropertyPath::Kind::LocalScale;
        else
            return "property '" + std::string(text) + "': Transform has localPosition, localEulerAngles and localScale" +
                   detail::editSuggestion(rest, {"localPosition", "localEulerAngles", "localScale"});
        if (out.element > 2) return "property '" + std::string(text) + "': a transform vector has x, y and z";
        return {};
    }
    if (typeName == "SceneObject" || typeName == "GameObject") {
        if (rest != "active") return "property '" + std::string(text) + "': the object itself has only 'active'";
        if (out.element >= 0) return "property '" + std::string(text) + "': 'active' has no elements";
        out.kind = PropertyPath::Kind::Active;
        return {};
    }
    const TypeInfo* type = registry().findType(typeName);
    if (!type || type->objectType)
        return "property '" + std::string(text) + "': unknown component type '" + std::string(typeName) + "'" +
               detail::editSuggestion(typeName, registry().typeNames());
    const FieldInfo* field = type->field(rest);
    // A designer field named "enabled" is found first and wins over the component's flag.
    if (!field && rest == "enabled") {
        if (out.element >= 0) return "property '" + std::string(text) + "': 'enabled' has no elements";
        out.kind = PropertyPath::Kind::Enabled;
        out.type = type;
        return {};
    }
    if (!field) {
        std::vector<std::string> names;
        for (const TypeInfo* t = type; t; t = t->base)
            for (const auto& f : t->fields) names.push_back(f.name);
        return "property '" + std::string(text) + "': " + type->name + " has no field '" + std::string(rest) + "'" +
               detail::editSuggestion(rest, names);
    }
    // Whether the field has the element asked for is not checked here; read() and write() compare
    // it with the actual list.
    out.kind = PropertyPath::Kind::Field;
    out.type = type;
    out.field = field;
    return {};
}

// Returns the cached component while it lives, else the first on the object whose type is or
// derives from path_.type. The cache is mutable so that the const read() and check() can fill it.
// Transform and active paths need no component and give null.
Component* PropertyBinding::component() const {
    if (path_.kind != PropertyPath::Kind::Field && path_.kind != PropertyPath::Kind::Enabled) return nullptr;
    if (Component* c = component_.get(); c && !c->isRemoved()) return c;
    SceneObject* o = target_.get();
    if (!o) return nullptr;
    for (const auto& c : o->components())
        if (c->type().isA(*path_.type)) {
            component_ = Ref<Component>(c.get());
            return c.get();
        }
    return nullptr;
}

std::string PropertyBinding::check() const {
    SceneObject* o = target_.get();
    if (!o) return "the animated object is gone";
    if ((path_.kind == PropertyPath::Kind::Field || path_.kind == PropertyPath::Kind::Enabled) && !component())
        return "object '" + o->name() + "' has no component " + path_.type->name + " for property '" + path_.text + "'";
    return {};
}

// False may leave `out` changed, for instance holding the whole list when the element is out of
// range. Active and enabled return early, since the parser allows them no element.
bool PropertyBinding::read(Value& out) const {
    SceneObject* o = target_.get();
    if (!o) return false;
    switch (path_.kind) {
        case PropertyPath::Kind::LocalPosition: out = vec3Value(o->transform().localPosition()); break;
        case PropertyPath::Kind::LocalEuler: out = vec3Value(o->transform().localEulerAngles()); break;
        case PropertyPath::Kind::LocalScale: out = vec3Value(o->transform().localScale()); break;
        case PropertyPath::Kind::Active: out = o->activeSelf(); return true;
        case PropertyPath::Kind::Enabled: {
            Component* c = component();
            if (!c) return false;
            out = c->enabled();
            return true;
        }
        case PropertyPath::Kind::Field: {
            Component* c = component();
            if (!c) return false;
            out = path_.field->get(c);
            break;
        }
    }
    if (path_.element >= 0) {
        if (!out.isArray() || size_t(path_.element) >= out.array().size()) return false;
        // Copied first, because the element lives inside the list that the assignment to `out`
        // replaces.
        Value e = out.array()[size_t(path_.element)];
        out = std::move(e);
    }
    return true;
}

bool PropertyBinding::write(const Value& vIn) {
    SceneObject* o = target_.get();
    if (!o) return false;
    Value v = vIn;
    if (path_.element >= 0) {
        // One element: read the whole value, replace the element, write it back.
        Value whole;
        // Works on a copy of the binding that addresses the whole value. Writing 0.5 to
        // "Image.color.a" over [1, 0, 0, 1] stores [1, 0, 0, 0.5]. The other elements are read
        // afresh each time, so separate tweens on x and y do not undo each other.
        PropertyBinding wholeBinding = *this;
        wholeBinding.path_.element = -1;
        if (!wholeBinding.read(whole) || !whole.isArray() || size_t(path_.element) >= whole.array().size()) return false;
        whole.array()[size_t(path_.element)] = v;
        return wholeBinding.write(whole);
    }
    switch (path_.kind) {
        case PropertyPath::Kind::LocalPosition:
        case PropertyPath::Kind::LocalEuler:
        case PropertyPath::Kind::LocalScale: {
            Vec3 p;
            if (!toVec3(v, p)) return false;
            Transform& t = o->transform();
            if (path_.kind == PropertyPath::Kind::LocalPosition) t.setLocalPosition(p);
            else if (path_.kind == PropertyPath::Kind::LocalEuler) t.setLocalEulerAngles(p);
            else t.setLocalScale(p);
            return true;
        }
        case PropertyPath::Kind::Active: {
            // A number other than 0 means on, so a blend from 0 to 1 is on from its first step
            // above 0. setActive is called only on a change.
            const bool on = v.isBool() ? std::get<bool>(v.v) : v.number() != 0;
            if (o->activeSelf() != on) o->setActive(on);
            return true;
        }
        case PropertyPath::Kind::Enabled: {
            Component* c = component();
            if (!c) return false;
            const bool on = v.isBool() ? std::get<bool>(v.v) : v.number() != 0;
            if (c->enabled() != on) c->setEnabled(on);
            return true;
        }
        case PropertyPath::Kind::Field: {
            Component* c = component();
            if (!c) return false;
            // Blends arrive as fractions; lround turns 2.5 into 3 and -2.5 into -3 for an int
            // field.
            if (path_.field->typeName == std::string("int") && v.isNumber()) v = int(std::lround(v.number()));
            return path_.field->set(c, v, plainContext()).empty();
        }
    }
    return false;
}

// From 10 to 20, a t of 0.25 gives 12.5. t is not clamped here, so a value above 1 runs past b.
Value interpolate(const Value& a, const Value& b, float t) {
    if (a.isNumber() && b.isNumber()) return a.number() + (b.number() - a.number()) * double(t);
    if (a.isArray() && b.isArray() && a.array().size() == b.array().size()) {
        Value::Array out;
        out.reserve(a.array().size());
        for (size_t i = 0; i < a.array().size(); ++i) {
            const Value& x = a.array()[i];
            const Value& y = b.array()[i];
            // One entry that is not a number makes the whole list step, not just that entry.
            if (!x.isNumber() || !y.isNumber()) return t > 0 ? b : a;
            out.push_back(x.number() + (y.number() - x.number()) * double(t));
        }
        return out;
    }
    return t > 0 ? b : a;
}

// Both ends of a blend need this: a colour left as text would step in interpolate(), where [r, g,
// b, a] lists blend.
std::string normalizePropertyValue(const PropertyPath& path, Value& v) {
    if (path.kind == PropertyPath::Kind::Active || path.kind == PropertyPath::Kind::Enabled) {
        // Ints pass unchanged; write() takes any but 0 as true.
        if (!v.isBool() && !v.isInt()) return detail::expected("true or false", v);
        return {};
    }
    if (path.kind == PropertyPath::Kind::Field && path.element < 0 && path.field->typeName == std::string("colour")) {
        Color c;
        if (auto e = FieldCodec<Color>::set(c, v, plainContext()); !e.empty()) return e;
        v = FieldCodec<Color>::get(c);
        return {};
    }
    // Only transform vectors are left here, as active and enabled have returned above; p serves
    // the check alone and v stays as written.
    if (path.kind != PropertyPath::Kind::Field && path.element < 0) {
        Vec3 p;
        if (!toVec3(v, p)) return detail::expected("[x, y, z]", v);
        return {};
    }
    // Other whole fields pass unchecked; a value they cannot take makes write() return false
    // later.
    if (path.element >= 0 && !v.isNumber()) return detail::expected("a number", v);
    return {};
}

}  // namespace engine
