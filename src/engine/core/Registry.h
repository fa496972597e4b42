// The registry: component types, their designer fields and their operations by name, and
// class-level (static) state. It is the one mechanism behind scene files setting fields, scene
// events and delayed calls calling operations, and scenarios reading and setting fields.
//
//   void describe(TypeBuilder<SkaffDoorOpen>& t) {
//       t.field("_angldoor", &SkaffDoorOpen::_angldoor)
//        .op("Reaction", &SkaffDoorOpen::Reaction);
//   }
//   registry().type<SkaffDoorOpen>("SkaffDoorOpen", describe);
//
// Registration is explicit: one registerX(Registry&) per folder, called from one place.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Value.h"

namespace engine {

class Component;
class SceneObject;
class World;

// What a field decoder needs besides the value: how to find objects by path (now, or once the
// whole tree is built) and how to check that a named asset exists.
struct DecodeContext {
    World* world = nullptr;
    // Finds the object a reference names (the scene root or the template instance is the start).
    std::function<SceneObject*(const RefPath&, SceneObject* scope)> resolve;
    SceneObject* scopeRoot = nullptr;  // the template instance being built
    // Checks a template, clip or sprite name; returns an error text or "".
    std::function<std::string(const AssetName&)> checkAsset;
    bool deferRefs = false;   // loading: references resolve after the tree exists
    bool localScope = false;  // the value comes from a template file
    std::vector<std::function<std::string()>> fixups;

    // Runs `f` now or once the tree is built; returns its error when run now.
    std::string later(std::function<std::string()> f) {
        if (deferRefs) {
            fixups.push_back(std::move(f));
            return {};
        }
        return f();
    }
};

struct FieldInfo {
    std::string name;
    std::string typeName;  // for messages: "float", "list of bool", "reference to Light"
    std::function<Value(const Object*)> get;
    std::function<std::string(Object*, const Value&, DecodeContext&)> set;  // error or ""
};

enum class ArgKind { Int, Float, Bool, String, Object };

struct OpInfo {
    std::string name;
    std::vector<ArgKind> args;
    std::function<void(Object*, std::span<const Value>)> call;
};

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    std::function<std::unique_ptr<Component>()> create;  // null for abstract or unregistered
    std::function<Component*(Component*)> cast;          // is this component of the type?
    uint32_t callbacks = 0;
    bool registered = false;
    bool objectType = false;  // the pseudo-type "SceneObject": ops act on the object itself

    const FieldInfo* field(std::string_view n) const;
    const OpInfo* op(std::string_view n) const;
    bool isA(const TypeInfo& other) const;
};

struct StaticClassInfo {
    std::string name;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    const FieldInfo* field(std::string_view n) const;
    const OpInfo* op(std::string_view n) const;
};

// ---- field codecs: how one C++ type becomes a Value and back ----

template <class T, class = void> struct FieldCodec;  // unsupported field types fail to compile

namespace detail {
std::string expected(std::string_view what, const Value& got);
SceneObject* resolveObject(DecodeContext& ctx, const RefPath& r, SceneObject* scope, std::string& error);
Component* findComponent(SceneObject& o, const std::function<Component*(Component*)>& cast, std::string_view typeName);
Value objectValue(const Object* o);
Object* objectOf(const Value& v);
std::string editSuggestion(std::string_view name, const std::vector<std::string>& candidates);
// "type" and "enabled" are the keys of a component entry itself: no field may take them.
void checkFieldName(const std::string& typeName, const std::string& field);
}  // namespace detail

template <> struct FieldCodec<bool> {
    static constexpr const char* name = "bool";
    static Value get(bool v) { return v; }
    static std::string set(bool& out, const Value& v, DecodeContext&) {
        if (v.isBool()) return out = std::get<bool>(v.v), "";
        if (v.isInt()) return out = v.number() != 0, "";
        return detail::expected("true or false", v);
    }
};
template <> struct FieldCodec<int> {
    static constexpr const char* name = "int";
    static Value get(int v) { return v; }
    static std::string set(int& out, const Value& v, DecodeContext&) {
        if (!v.isNumber()) return detail::expected("an integer", v);
        const double d = v.number();
        if (d != double(int64_t(d)) || d < -2147483648.0 || d > 2147483647.0) return detail::expected("a 32-bit integer", v);
        out = int(d);
        return {};
    }
};
template <> struct FieldCodec<float> {
    static constexpr const char* name = "float";
    static Value get(float v) { return v; }
    static std::string set(float& out, const Value& v, DecodeContext&) {
        if (!v.isNumber()) return detail::expected("a number", v);
        out = float(v.number());
        return {};
    }
};
template <> struct FieldCodec<std::string> {
    static constexpr const char* name = "string";
    static Value get(const std::string& v) { return v; }
    static std::string set(std::string& out, const Value& v, DecodeContext&) {
        if (v.isString()) return out = v.string(), "";
        if (v.isNull()) return out.clear(), "";
        return detail::expected("a string", v);
    }
};

namespace detail {
template <int N>
std::string floats(const Value& v, float* out, std::string_view what) {
    if (!v.isArray() || v.array().size() != size_t(N)) return expected(what, v);
    for (int i = 0; i < N; ++i) {
        if (!v.array()[i].isNumber()) return expected(what, v);
        out[i] = float(v.array()[i].number());
    }
    return {};
}
template <int N> Value floatArray(const float* f) {
    Value::Array a;
    for (int i = 0; i < N; ++i) a.push_back(Value(f[i]));
    return a;
}
}  // namespace detail

template <> struct FieldCodec<Vec2> {
    static constexpr const char* name = "vector2";
    static Value get(const Vec2& v) { return detail::floatArray<2>(&v.x); }
    static std::string set(Vec2& o, const Value& v, DecodeContext&) { return detail::floats<2>(v, &o.x, "[x, y]"); }
};
template <> struct FieldCodec<Vec3> {
    static constexpr const char* name = "vector3";
    static Value get(const Vec3& v) { return detail::floatArray<3>(&v.x); }
    static std::string set(Vec3& o, const Value& v, DecodeContext&) { return detail::floats<3>(v, &o.x, "[x, y, z]"); }
};
template <> struct FieldCodec<Vec4> {
    static constexpr const char* name = "vector4";
    static Value get(const Vec4& v) { return detail::floatArray<4>(&v.x); }
    static std::string set(Vec4& o, const Value& v, DecodeContext&) { return detail::floats<4>(v, &o.x, "[x, y, z, w]"); }
};
template <> struct FieldCodec<Quat> {
    static constexpr const char* name = "rotation";
    static Value get(const Quat& q);
    static std::string set(Quat& o, const Value& v, DecodeContext&);
};
template <> struct FieldCodec<Color> {
    static constexpr const char* name = "colour";
    static Value get(const Color& c) { return detail::floatArray<4>(&c.r); }
    static std::string set(Color& o, const Value& v, DecodeContext&);
};

// Enums are written by name; register the names with Registry::enumeration.
template <class E> struct EnumNames {
    static inline std::vector<std::pair<std::string, int>> names;
    static inline std::string typeName = "enum";
};
template <class E> struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr const char* name = "enum";
    static Value get(E e) {
        for (const auto& [n, v] : EnumNames<E>::names)
            if (v == int(e)) return n;
        return int(e);
    }
    static std::string set(E& out, const Value& v, DecodeContext&) {
        if (v.isInt()) return out = E(int(v.number())), "";
        if (v.isString()) {
            std::vector<std::string> all;
            for (const auto& [n, val] : EnumNames<E>::names) {
                if (n == v.string()) return out = E(val), "";
                all.push_back(n);
            }
            return "unknown " + EnumNames<E>::typeName + " value '" + v.string() + "'" + detail::editSuggestion(v.string(), all);
        }
        return detail::expected("a name of " + EnumNames<E>::typeName, v);
    }
};

template <class E> struct FieldCodec<std::vector<E>> {
    static constexpr const char* name = "list";
    static Value get(const std::vector<E>& v) {
        Value::Array a;
        a.reserve(v.size());
        for (size_t i = 0; i < v.size(); ++i) a.push_back(FieldCodec<E>::get(v[i]));
        return a;
    }
    static std::string set(std::vector<E>& out, const Value& v, DecodeContext& ctx) {
        if (v.isNull()) return out.clear(), "";
        if (!v.isArray()) return detail::expected("a list", v);
        out.assign(v.array().size(), E{});
        for (size_t i = 0; i < out.size(); ++i) {
            std::string err;
            if constexpr (std::is_same_v<E, bool>) {
                bool b = false;
                err = FieldCodec<bool>::set(b, v.array()[i], ctx);
                out[i] = b;
            } else {
                err = FieldCodec<E>::set(out[i], v.array()[i], ctx);
            }
            if (!err.empty()) return "item " + std::to_string(i) + ": " + err;
        }
        return {};
    }
};

// Shared objects (the game state's arrays and lists): a null pointer is null.
template <class E> struct FieldCodec<std::shared_ptr<E>> {
    static constexpr const char* name = "shared";
    static Value get(const std::shared_ptr<E>& p) { return p ? FieldCodec<E>::get(*p) : Value{}; }
    static std::string set(std::shared_ptr<E>& out, const Value& v, DecodeContext& ctx) {
        if (v.isNull()) return out.reset(), "";
        if (!out) out = std::make_shared<E>();
        return FieldCodec<E>::set(*out, v, ctx);
    }
};

template <class T> struct FieldCodec<Ref<T>> {
    static constexpr const char* name = "reference";
    static Value get(const Ref<T>& r) { return detail::objectValue(r.get()); }
    static std::string set(Ref<T>& out, const Value& v, DecodeContext& ctx) {
        if (v.isNull()) return out.reset(), "";
        if (Object* o = detail::objectOf(v)) {
            T* t = dynamic_cast<T*>(o);
            if (!t) return "the object given is not a " + std::string(typeid(T).name());
            out = Ref<T>(t);
            return {};
        }
        if (!std::holds_alternative<RefPath>(v.v)) return detail::expected("{\"ref\": \"path\"}", v);
        RefPath rp = std::get<RefPath>(v.v);
        SceneObject* scope = ctx.localScope ? ctx.scopeRoot : nullptr;
        return ctx.later([&out, rp, scope, &ctx]() -> std::string {
            std::string err;
            SceneObject* obj = detail::resolveObject(ctx, rp, scope, err);
            if (!obj) return err;
            if constexpr (std::is_same_v<T, SceneObject>) {
                out = Ref<T>(obj);
                return {};
            } else {
                Component* c = detail::findComponent(*obj, [](Component* x) -> Component* {
                    return dynamic_cast<T*>(x) ? x : nullptr;
                }, rp.component);
                if (!c) return "object '" + rp.path + "' has no component" + (rp.component.empty() ? std::string(" of the field's type") : " " + rp.component);
                out = Ref<T>(dynamic_cast<T*>(c));
                return {};
            }
        });
    }
};

namespace detail {
template <AssetName::Kind K, class T>
struct AssetCodec {
    static constexpr const char* name = "asset";
    static Value get(const T& t) { return t.name.empty() ? Value{} : Value(AssetName{K, t.name}); }
    static std::string set(T& out, const Value& v, DecodeContext& ctx) {
        if (v.isNull()) return out.name.clear(), "";
        const AssetName* a = std::get_if<AssetName>(&v.v);
        if (!a && v.isString()) {
            out.name = v.string();
        } else if (!a || a->kind != K) {
            static const char* kinds[] = {"{\"template\": \"Name\"}", "{\"clip\": \"name\"}", "{\"sprite\": \"name\"}"};
            return expected(kinds[K], v);
        } else {
            out.name = a->name;
        }
        if (ctx.checkAsset) return ctx.checkAsset(AssetName{K, out.name});
        return {};
    }
};
}  // namespace detail
template <> struct FieldCodec<TemplateRef> : detail::AssetCodec<AssetName::Template, TemplateRef> {};
template <> struct FieldCodec<ClipRef> : detail::AssetCodec<AssetName::Clip, ClipRef> {};
template <> struct FieldCodec<SpriteRef> : detail::AssetCodec<AssetName::Sprite, SpriteRef> {};

template <> struct FieldCodec<SceneEvent> {
    static constexpr const char* name = "scene event";
    static Value get(const SceneEvent& e);
    static std::string set(SceneEvent& out, const Value& v, DecodeContext& ctx);
};

// ---- operation arguments ----

template <class A> struct ArgCodec;
template <> struct ArgCodec<int> {
    static constexpr ArgKind kind = ArgKind::Int;
    static int from(const Value& v) { return v.isBool() ? int(std::get<bool>(v.v)) : int(v.number()); }
};
template <> struct ArgCodec<float> {
    static constexpr ArgKind kind = ArgKind::Float;
    static float from(const Value& v) { return float(v.number()); }
};
template <> struct ArgCodec<bool> {
    static constexpr ArgKind kind = ArgKind::Bool;
    static bool from(const Value& v) { return v.isBool() ? std::get<bool>(v.v) : v.number() != 0; }
};
template <> struct ArgCodec<std::string> {
    static constexpr ArgKind kind = ArgKind::String;
    static std::string from(const Value& v) { return v.isString() ? v.string() : v.isNull() ? std::string() : v.toText(); }
};
template <> struct ArgCodec<const std::string&> : ArgCodec<std::string> {};
template <> struct ArgCodec<Ref<SceneObject>> {
    static constexpr ArgKind kind = ArgKind::Object;
    static Ref<SceneObject> from(const Value& v);
};
template <> struct ArgCodec<const Ref<SceneObject>&> : ArgCodec<Ref<SceneObject>> {};
template <> struct ArgCodec<SceneObject*> {
    static constexpr ArgKind kind = ArgKind::Object;
    static SceneObject* from(const Value& v);
};

namespace detail {
template <class Self, class R, class... A, size_t... I>
void callWith(Self* self, R (Self::*fn)(A...), std::span<const Value> args, std::index_sequence<I...>) {
    static const Value none;
    (self->*fn)(ArgCodec<A>::from(I < args.size() ? args[I] : none)...);
}
template <class R, class... A, size_t... I>
void callFree(R (*fn)(A...), std::span<const Value> args, std::index_sequence<I...>) {
    static const Value none;
    fn(ArgCodec<A>::from(I < args.size() ? args[I] : none)...);
}
template <class T> T* castObject(Object* o) {
    if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(static_cast<Component*>(o));
    else return static_cast<T*>(o);
}
template <class T> const T* castObject(const Object* o) { return castObject<T>(const_cast<Object*>(o)); }

template <class Holder, class M>
FieldInfo makeField(std::string name, std::function<M*(Object*)> at) {
    FieldInfo f;
    f.name = std::move(name);
    f.typeName = FieldCodec<M>::name;
    f.get = [at](const Object* o) { return FieldCodec<M>::get(*at(const_cast<Object*>(o))); };
    f.set = [at](Object* o, const Value& v, DecodeContext& ctx) { return FieldCodec<M>::set(*at(o), v, ctx); };
    return f;
}
}  // namespace detail

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // A designer field: a member of T (or of a base of T).
    template <class M, class C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& field(std::string name, M C::*member) {
        detail::checkFieldName(info_.name, name);
        info_.fields.push_back(detail::makeField<T, M>(std::move(name), [member](Object* o) -> M* {
            return &(detail::castObject<T>(o)->*member);
        }));
        return *this;
    }
    // An operation callable by name, with up to four int, float, bool, string or object arguments.
    template <class R, class C, class... A>
        requires std::is_base_of_v<C, T>
    TypeBuilder& op(std::string name, R (C::*fn)(A...)) {
        static_assert(sizeof...(A) <= 4, "operations take up to four arguments");
        OpInfo o;
        o.name = std::move(name);
        o.args = {ArgCodec<A>::kind...};
        o.call = [fn](Object* self, std::span<const Value> args) {
            detail::callWith<C>(static_cast<C*>(detail::castObject<T>(self)), fn, args, std::index_sequence_for<A...>{});
        };
        info_.ops.push_back(std::move(o));
        return *this;
    }
    // A field scenarios and tools can read but not set: a value the component works out
    // (isPlaying, particleCount).
    template <class G>
    TypeBuilder& readOnly(std::string name, std::string typeName, G get) {
        FieldInfo f;
        f.name = name;
        f.typeName = std::move(typeName);
        f.get = [get](const Object* o) { return Value(get(*detail::castObject<T>(o))); };
        f.set = [name](Object*, const Value&, DecodeContext&) { return "'" + name + "' is read-only"; };
        info_.fields.push_back(std::move(f));
        return *this;
    }
    // Inherits the fields and operations of a registered base type.
    template <class B>
        requires std::is_base_of_v<B, T>
    TypeBuilder& base();

    TypeInfo& info() { return info_; }

private:
    TypeInfo& info_;
};

class StaticClassBuilder {
public:
    explicit StaticClassBuilder(StaticClassInfo& info) : info_(info) {}
    template <class M> StaticClassBuilder& field(std::string name, M* variable) {
        info_.fields.push_back(detail::makeField<void, M>(std::move(name), [variable](Object*) { return variable; }));
        return *this;
    }
    template <class R, class... A> StaticClassBuilder& op(std::string name, R (*fn)(A...)) {
        OpInfo o;
        o.name = std::move(name);
        o.args = {ArgCodec<A>::kind...};
        o.call = [fn](Object*, std::span<const Value> args) { detail::callFree(fn, args, std::index_sequence_for<A...>{}); };
        info_.ops.push_back(std::move(o));
        return *this;
    }

private:
    StaticClassInfo& info_;
};

class Registry {
public:
    Registry();

    // Registers component type T under `name` and lets `describe` list its fields and ops.
    // Registering the same name again returns the existing description unchanged.
    template <class T>
    TypeInfo& type(std::string name, void (*describe)(TypeBuilder<T>&) = nullptr);
    StaticClassInfo& staticClass(std::string name, void (*describe)(StaticClassBuilder&) = nullptr);
    template <class E> void enumeration(std::string name, std::vector<std::pair<std::string, E>> values);

    const TypeInfo* findType(std::string_view name) const;
    const StaticClassInfo* findStaticClass(std::string_view name) const;
    std::vector<std::string> typeNames() const;
    std::vector<std::string> staticClassNames() const;
    const TypeInfo& objectType() const { return *objectType_; }

    // The description of a C++ type; an unnamed one is made for types that never registered.
    const TypeInfo& infoFor(std::type_index t, uint32_t callbacks, std::function<Component*(Component*)> cast);

private:
    std::deque<TypeInfo> types_;
    std::deque<StaticClassInfo> statics_;
    std::map<std::string, TypeInfo*, std::less<>> byName_;
    std::map<std::type_index, TypeInfo*> byType_;
    TypeInfo* objectType_ = nullptr;
};

// The process-wide registry.
Registry& registry();

template <class T>
TypeInfo& Registry::type(std::string name, void (*describe)(TypeBuilder<T>&)) {
    if (auto it = byType_.find(typeid(T)); it != byType_.end() && it->second->registered) return *it->second;
    TypeInfo* info;
    if (auto it = byType_.find(typeid(T)); it != byType_.end()) info = it->second;  // was unnamed
    else info = &types_.emplace_back(), byType_[typeid(T)] = info;
    info->name = name;
    info->registered = true;
    info->callbacks = callbackMaskOf<T>();
    info->cast = [](Component* c) -> Component* { return dynamic_cast<T*>(c) ? c : nullptr; };
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        info->create = [] { return std::unique_ptr<Component>(new T()); };
    byName_[name] = info;
    if (describe) {
        TypeBuilder<T> b(*info);
        describe(b);
    }
    return *info;
}

template <class E>
void Registry::enumeration(std::string name, std::vector<std::pair<std::string, E>> values) {
    EnumNames<E>::typeName = std::move(name);
    EnumNames<E>::names.clear();
    for (auto& [n, v] : values) EnumNames<E>::names.emplace_back(n, int(v));
}

template <class T>
template <class B>
    requires std::is_base_of_v<B, T>
TypeBuilder<T>& TypeBuilder<T>::base() {
    const TypeInfo& b = typeInfoFor<B>();
    info_.base = &b;
    return *this;
}

template <class T>
const TypeInfo& typeInfoFor() {
    static const TypeInfo* cached = nullptr;
    if (cached && cached->registered) return *cached;
    const TypeInfo& info = registry().infoFor(typeid(T), callbackMaskOf<T>(),
                                              [](Component* c) -> Component* { return dynamic_cast<T*>(c) ? c : nullptr; });
    cached = &info;
    return info;
}

}  // namespace engine
