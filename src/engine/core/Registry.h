// Registering component types: the field codecs, TypeBuilder and StaticClassBuilder. Only
// registration (`describe`) files include this header; code that only looks types, fields and
// operations up includes engine/core/TypeInfo.h.
//
//   void describe(TypeBuilder<SkaffDoorOpen>& t) {
//       t.field("_angldoor", &SkaffDoorOpen::_angldoor)
//        .op("Reaction", &SkaffDoorOpen::Reaction);
//   }
//   registry().type<SkaffDoorOpen>("SkaffDoorOpen", describe);
//
// The registry is the one mechanism behind scene files setting fields, scene events and
// delayed calls calling operations, and scenarios reading and setting fields. Registration is
// explicit: one registerX(Registry&) per folder, called from one place.
#pragma once

#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/Value.h"

namespace engine {

// ---- field codecs: how one C++ type becomes a Value and back ----

namespace detail {
// Gives null when no component passes the cast or when none has the named type.
Component* findComponent(SceneObject& o, TypeInfo::Cast cast, std::string_view typeName);
// A null pointer becomes a null Value, which the reference codec reads back as an empty reference.
Value objectValue(const Object* o);
// Null both for a Value that holds no object and for a handle whose object has been removed.
Object* objectOf(const Value& v);
// "type" and "enabled" are the keys of a component entry itself: no field may take them.
void checkFieldName(const std::string& typeName, const std::string& field);
}  // namespace detail

// All codecs follow one contract: get turns the C++ value into a Value, while set writes the
// target and returns an error text that is empty on success. Callers test only for emptiness, so a
// failing set must always return some text.
template <> struct FieldCodec<bool> {
    static constexpr const char* name = "bool";
    static Value get(bool v) { return v; }
    static std::string set(bool& out, const Value& v, DecodeContext&) {
        if (v.isBool()) return out = std::get<bool>(v.v), "";
        // Integers are accepted as well: 0 is false and anything else is true. The comma operator
        // assigns first and then yields the result text.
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
        // A number with a fraction is refused rather than rounded: 2.5 truncates to 2, which no
        // longer equals the original.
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
        // Null empties the string, so a scene file can clear a text field explicitly.
        if (v.isNull()) return out.clear(), "";
        return detail::expected("a string", v);
    }
};

namespace detail {
// Reads exactly N numbers into consecutive floats. Items before a bad one have already been
// written when the error returns, so a caller that must keep its old value on failure passes a
// local array.
template <int N>
std::string floats(const Value& v, float* out, std::string_view what) {
    if (!v.isArray() || v.array().size() != size_t(N)) return expected(what, v);
    for (int i = 0; i < N; ++i) {
        if (!v.array()[i].isNumber()) return expected(what, v);
        out[i] = float(v.array()[i].number());
    }
    return {};
}
// Reads N floats in a row from the address of the first component, so the source type must store
// its components adjacent and in order.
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
    // Reads as Euler angles in degrees, but set also accepts four numbers as a quaternion.
    static constexpr const char* name = "rotation";
    static Value get(const Quat& q);
    static std::string set(Quat& o, const Value& v, DecodeContext&);
};
template <> struct FieldCodec<Color> {
    static constexpr const char* name = "colour";
    // Alpha is always included when reading, although set accepts colours without it.
    static Value get(const Color& c) { return detail::floatArray<4>(&c.r); }
    static std::string set(Color& o, const Value& v, DecodeContext&);
};

// Enums are written by name; register the names with Registry::enumeration.
template <class E> struct EnumNames {
    // One table per enum type, shared by the whole program. Until Registry::enumeration fills it,
    // values are read as integers and no name is accepted.
    static inline std::vector<std::pair<std::string, int>> names;
    static inline std::string typeName = "enum";
};
template <class E> struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr const char* name = "enum";
    static Value get(E e) {
        // The first matching name wins when two names share a value; a value without a name falls
        // through to its integer.
        for (const auto& [n, v] : EnumNames<E>::names)
            if (v == int(e)) return n;
        return int(e);
    }
    static std::string set(E& out, const Value& v, DecodeContext&) {
        // An integer is taken as it is, without checking that the enum has a name for it.
        if (v.isInt()) return out = E(int(v.number())), "";
        if (v.isString()) {
            std::vector<std::string> all;
            for (const auto& [n, val] : EnumNames<E>::names) {
                if (n == v.string()) return out = E(val), "";
                // Collected along the way so that a misspelled name can be answered with the
                // closest known one.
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
    // Replaces the whole list. An error stops at the failing item and names its index; by then the
    // old contents are gone and the items before it are set.
    static std::string set(std::vector<E>& out, const Value& v, DecodeContext& ctx) {
        if (v.isNull()) return out.clear(), "";
        if (!v.isArray()) return detail::expected("a list", v);
        // The full size is set up before any item is decoded, because a reference item hands its
        // address to a callback that writes it later. Growing item by item would move the elements
        // under those callbacks.
        out.assign(v.array().size(), E{});
        for (size_t i = 0; i < out.size(); ++i) {
            std::string err;
            // std::vector<bool> packs its items into bits, so no bool& can be bound to one; the
            // value goes through a local instead.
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
        // Lets go of this pointer only; other holders keep the object and its contents.
        if (v.isNull()) return out.reset(), "";
        // An existing object is filled in place, so everyone sharing it sees the new contents. A
        // new one is made only when there was none.
        if (!out) out = std::make_shared<E>();
        return FieldCodec<E>::set(*out, v, ctx);
    }
};

template <class T> struct FieldCodec<Ref<T>> {
    static constexpr const char* name = "reference";
    // A stale reference is written as null, just like an empty one.
    static Value get(const Ref<T>& r) { return detail::objectValue(r.get()); }
    static std::string set(Ref<T>& out, const Value& v, DecodeContext& ctx) {
        if (v.isNull()) return out.reset(), "";
        // A Value that already carries a live object needs no path lookup and is stored at once,
        // provided the object has the right type.
        if (Object* o = detail::objectOf(v)) {
            T* t = dynamic_cast<T*>(o);
            if (!t) return "the object given is not a " + registry().nameOf(typeid(T));
            out = Ref<T>(t);
            return {};
        }
        // A plain string is refused here, unlike the target of a scene event, which may be either
        // a string or a path value.
        if (!std::holds_alternative<RefPath>(v.v)) return detail::expected("{\"ref\": \"path\"}", v);
        RefPath rp = std::get<RefPath>(v.v);
        // Taken now and copied into the callback, so later changes to the context do not alter
        // where this path is looked up.
        SceneObject* scope = ctx.localScope ? ctx.scopeRoot : nullptr;
        // The callback writes through a reference to the field, so the field's owner must neither
        // move nor disappear before it has run. Path problems are reported as the callback's
        // result.
        return ctx.later([&out, rp, scope, &ctx]() -> std::string {
            std::string err;
            SceneObject* obj = detail::resolveObject(ctx, rp, scope, err);
            if (!obj) return err;
            if constexpr (std::is_same_v<T, SceneObject>) {
                out = Ref<T>(obj);
                return {};
            } else {
                // The path may name a component type to choose between several that would fit;
                // otherwise the first one that casts to T is taken.
                Component* c = detail::findComponent(*obj, &detail::castTo<T>, rp.component);
                if (!c) return "object '" + rp.path + "' has no component " + (rp.component.empty() ? registry().nameOf(typeid(T)) : rp.component);
                out = Ref<T>(dynamic_cast<T*>(c));
                return {};
            }
        });
    }
};

namespace detail {
// Shared by all asset reference types; K fixes which kind of asset the field accepts. T only needs
// a name member, and an empty name stands for no asset.
template <AssetName::Kind K, class T>
struct AssetCodec {
    static constexpr const char* name = "asset";
    static Value get(const T& t) { return t.name.empty() ? Value{} : Value(AssetName{K, t.name}); }
    static std::string set(T& out, const Value& v, DecodeContext& ctx) {
        if (v.isNull()) return out.name.clear(), "";
        const AssetName* a = std::get_if<AssetName>(&v.v);
        // A bare string carries no kind, so it is taken as a name of the field's own kind. A Value
        // that does carry a kind must match K.
        if (!a && v.isString()) {
            out.name = v.string();
        } else if (!a || a->kind != K) {
            // Indexed by K, so the entries must stay in the order of the AssetName::Kind values.
            static const char* kinds[] = {"{\"template\": \"Name\"}", "{\"clip\": \"name\"}", "{\"sprite\": \"name\"}"};
            return expected(kinds[K], v);
        } else {
            out.name = a->name;
        }
        // The name is already stored when the check runs, so a rejected asset still leaves its
        // name in the field. Null has returned earlier and is not checked.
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
    // Argument codecs convert without reporting errors; scene events check the kind while
    // decoding. A bool passed to an int parameter becomes 1 or 0.
    static int from(const Value& v) { return v.isBool() ? int(std::get<bool>(v.v)) : int(v.number()); }
};
template <> struct ArgCodec<float> {
    static constexpr ArgKind kind = ArgKind::Float;
    static float from(const Value& v) { return float(v.number()); }
};
template <> struct ArgCodec<bool> {
    static constexpr ArgKind kind = ArgKind::Bool;
    // Numbers count as true unless they are zero.
    static bool from(const Value& v) { return v.isBool() ? std::get<bool>(v.v) : v.number() != 0; }
};
template <> struct ArgCodec<std::string> {
    static constexpr ArgKind kind = ArgKind::String;
    // Values other than strings are passed as their text, and null as an empty string.
    static std::string from(const Value& v) { return v.isString() ? v.string() : v.isNull() ? std::string() : v.toText(); }
};
// The inherited from returns a string by value; that temporary lives until the operation returns,
// so the reference parameter stays valid during the call but must not be kept.
template <> struct ArgCodec<const std::string&> : ArgCodec<std::string> {};
template <> struct ArgCodec<Ref<SceneObject>> {
    static constexpr ArgKind kind = ArgKind::Object;
    static Ref<SceneObject> from(const Value& v);
};
template <> struct ArgCodec<const Ref<SceneObject>&> : ArgCodec<Ref<SceneObject>> {};
// Uses the same conversion as the Ref version and hands over the raw pointer, null if the Value
// names no live object.
template <> struct ArgCodec<SceneObject*> {
    static constexpr ArgKind kind = ArgKind::Object;
    static SceneObject* from(const Value& v);
};

namespace detail {
// Spreads the argument list over the parameters: the I-th parameter is converted from args[I] by
// the codec of its own type. The operation's return value is discarded.
template <class Self, class R, class... A, size_t... I>
void callWith(Self* self, R (Self::*fn)(A...), std::span<const Value> args, std::index_sequence<I...>) {
    // Stands in for parameters the caller left out, so each codec turns a null Value into its own
    // default; surplus arguments are ignored.
    static const Value none;
    (self->*fn)(ArgCodec<A>::from(I < args.size() ? args[I] : none)...);
}
// The same expansion for a plain function, which needs no object.
template <class R, class... A, size_t... I>
void callFree(R (*fn)(A...), std::span<const Value> args, std::index_sequence<I...>) {
    static const Value none;
    fn(ArgCodec<A>::from(I < args.size() ? args[I] : none)...);
}
// Goes down from Object to the concrete type without a runtime check. The caller must pass an
// object that really is a T, which holds as long as the field or operation was looked up on that
// object's own type.
template <class T> T* castObject(Object* o) {
    if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(static_cast<Component*>(o));
    else return static_cast<T*>(o);
}
template <class T> const T* castObject(const Object* o) { return castObject<T>(const_cast<Object*>(o)); }

// An accessor kept as bytes in FieldInfo::access or OpInfo::access.
template <class A, size_t N> void store(unsigned char (&to)[N], const A& a) {
    // Stops the build if the accessor does not fit the buffer or cannot be copied as raw bytes.
    static_assert(sizeof(A) <= sizeof(to) && std::is_trivially_copyable_v<A>);
    std::memcpy(to, &a, sizeof(A));
}
// The type asked for must be exactly the one that was stored, since nothing in the bytes records
// it. The getter, setter or caller placed beside them is instantiated with that type and keeps the
// two in step.
template <class A, size_t N> A load(const unsigned char (&from)[N]) {
    static_assert(sizeof(A) <= N);
    A a;
    std::memcpy(&a, from, sizeof(A));
    return a;
}

// A field that is the member `M C::*` of objects of type T.
template <class T, class C, class M> struct MemberField {
    using P = M C::*;
    // Serves both get and set, so constness is cast away here; get only reads through the result.
    static M& at(const FieldInfo& f, const Object* o) { return detail::castObject<T>(const_cast<Object*>(o))->*load<P>(f.access); }
    static Value get(const FieldInfo& f, const Object* o) { return FieldCodec<M>::get(at(f, o)); }
    static std::string set(const FieldInfo& f, Object* o, const Value& v, DecodeContext& ctx) { return FieldCodec<M>::set(at(f, o), v, ctx); }
};
// A class-level variable.
template <class M> struct VariableField {
    // The accessor is the variable's own address, so the object parameter is unused and the
    // variable must outlive the registry entry.
    static Value get(const FieldInfo& f, const Object*) { return FieldCodec<M>::get(*load<M*>(f.access)); }
    static std::string set(const FieldInfo& f, Object*, const Value& v, DecodeContext& ctx) { return FieldCodec<M>::set(*load<M*>(f.access), v, ctx); }
};
// A value worked out by a getter (a captureless lambda taking const T&).
template <class T, class G> struct ReadOnlyField {
    // A lambda without captures has no state, so a fresh G{} behaves like the one passed at
    // registration and nothing has to be stored in access.
    static Value get(const FieldInfo&, const Object* o) { return Value(G{}(*detail::castObject<T>(o))); }
    static std::string set(const FieldInfo& f, Object*, const Value&, DecodeContext&) { return "'" + f.name + "' is read-only"; }
};
// A field read and written by member functions of T (data that needs its owner).
template <class T> struct CustomField {
    // Both member pointers are stored together as one accessor, so the buffer has to hold the
    // pair.
    struct Pair {
        Value (T::*get)() const;
        std::string (T::*set)(const Value&, DecodeContext&);
    };
    static Value get(const FieldInfo& f, const Object* o) { return (detail::castObject<T>(o)->*load<Pair>(f.access).get)(); }
    // The owner decides what is valid; its error text is returned unchanged.
    static std::string set(const FieldInfo& f, Object* o, const Value& v, DecodeContext& ctx) {
        return (detail::castObject<T>(o)->*load<Pair>(f.access).set)(v, ctx);
    }
};

template <class T, class C, class R, class... A> struct MemberOp {
    using P = R (C::*)(A...);
    static void call(const OpInfo& op, Object* self, std::span<const Value> args) {
        // Casts to T first and then up to C, because the function pointer may belong to a base of
        // T.
        detail::callWith<C>(static_cast<C*>(detail::castObject<T>(self)), load<P>(op.access), args, std::index_sequence_for<A...>{});
    }
};
// The counterpart for static classes, where the object argument has no meaning and is ignored.
template <class R, class... A> struct FreeOp {
    using P = R (*)(A...);
    static void call(const OpInfo& op, Object*, std::span<const Value> args) {
        detail::callFree(load<P>(op.access), args, std::index_sequence_for<A...>{});
    }
};
}  // namespace detail

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // A designer field: a member of T (or of a base of T).
    template <class M, class C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& field(std::string name, M C::*member) {
        // Only logs an error about a reserved name; the field is added all the same.
        detail::checkFieldName(info_.name, name);
        FieldInfo& f = add(std::move(name), FieldCodec<M>::name);
        // From here the member's type lives only in the two functions assigned below. Both are
        // instantiated with the same C and M as the stored pointer, which is what makes reading
        // the bytes back valid.
        detail::store(f.access, member);
        f.getter = &detail::MemberField<T, C, M>::get;
        f.setter = &detail::MemberField<T, C, M>::set;
        return *this;
    }
    // An operation callable by name, with up to four int, float, bool, string or object arguments.
    template <class R, class C, class... A>
        requires std::is_base_of_v<C, T>
    TypeBuilder& op(std::string name, R (C::*fn)(A...)) {
        static_assert(sizeof...(A) <= 4, "operations take up to four arguments");
        OpInfo& o = info_.ops.emplace_back();
        o.name = std::move(name);
        // Recorded in parameter order, so a function taking an int and a bool yields Int, Bool.
        // Scene events check their argument against the first entry.
        o.args = {ArgCodec<A>::kind...};
        detail::store(o.access, fn);
        o.caller = &detail::MemberOp<T, C, R, A...>::call;
        return *this;
    }
    // A field scenarios and tools can read but not set: a value the component works out
    // (isPlaying, particleCount). `get` is a lambda without captures.
    template <class G>
    TypeBuilder& readOnly(std::string name, std::string typeName, G) {
        // The getter object itself is dropped and rebuilt on each read, which works only if it has
        // no state.
        static_assert(std::is_empty_v<G> && std::is_default_constructible_v<G>, "a read-only field's getter captures nothing");
        FieldInfo& f = add(std::move(name), std::move(typeName));
        f.getter = &detail::ReadOnlyField<T, G>::get;
        f.setter = &detail::ReadOnlyField<T, G>::set;
        return *this;
    }
    // A field read and written by member functions of T.
    TypeBuilder& custom(std::string name, std::string typeName, Value (T::*get)() const,
                        std::string (T::*set)(const Value&, DecodeContext&)) {
        detail::checkFieldName(info_.name, name);
        FieldInfo& f = add(std::move(name), std::move(typeName));
        // Packs both functions into one accessor, so reading and writing always go to the same
        // pair.
        detail::store(f.access, typename detail::CustomField<T>::Pair{get, set});
        f.getter = &detail::CustomField<T>::get;
        f.setter = &detail::CustomField<T>::set;
        return *this;
    }
    // Inherits the fields and operations of a registered base type.
    template <class B>
        requires std::is_base_of_v<B, T>
    TypeBuilder& base() {
        // There is one base link per type, so a second call replaces the first. Lookups follow the
        // link, which means fields added to the base afterwards are found too.
        info_.base = &typeInfoFor<B>();
        return *this;
    }

    TypeInfo& info() { return info_; }

private:
    // The returned reference is valid only until the next field is added, so callers finish
    // filling it in straight away.
    FieldInfo& add(std::string name, std::string typeName) {
        FieldInfo& f = info_.fields.emplace_back();
        f.name = std::move(name);
        f.typeName = std::move(typeName);
        return f;
    }
    TypeInfo& info_;
};

class StaticClassBuilder {
public:
    explicit StaticClassBuilder(StaticClassInfo& info) : info_(info) {}
    // The variable's address is kept, not its value, so reads see the current contents and writes
    // change the variable directly.
    template <class M> StaticClassBuilder& field(std::string name, M* variable) {
        FieldInfo& f = info_.fields.emplace_back();
        f.name = std::move(name);
        f.typeName = FieldCodec<M>::name;
        detail::store(f.access, variable);
        f.getter = &detail::VariableField<M>::get;
        f.setter = &detail::VariableField<M>::set;
        return *this;
    }
    // Unlike TypeBuilder::op it takes plain functions, and the caller it sets ignores the object.
    template <class R, class... A> StaticClassBuilder& op(std::string name, R (*fn)(A...)) {
        OpInfo& o = info_.ops.emplace_back();
        o.name = std::move(name);
        o.args = {ArgCodec<A>::kind...};
        detail::store(o.access, fn);
        o.caller = &detail::FreeOp<R, A...>::call;
        return *this;
    }

private:
    StaticClassInfo& info_;
};

template <class T>
TypeInfo& Registry::type(std::string name, void (*describe)(TypeBuilder<T>&)) {
    // May return an entry that an earlier type query created; it is completed here, so pointers to
    // it remain useful.
    TypeInfo& info = slotFor(typeid(T));
    // A second registration changes nothing: the new name is ignored and describe does not run, so
    // fields are not added twice.
    if (info.registered) return info;
    info.callbacks = callbackMaskOf<T>();
    info.cast = &detail::castTo<T>;
    // Abstract types and those without a default constructor get no create function but can still
    // serve as a base or be looked up.
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        info.create = [] { return std::unique_ptr<Component>(new T()); };
    // Has to come before describe, because the builder puts the type's name into its messages
    // about field names.
    name_(info, std::move(name));
    if (describe) {
        TypeBuilder<T> b(info);
        describe(b);
    }
    return info;
}

template <class E>
void Registry::enumeration(std::string name, std::vector<std::pair<std::string, E>> values) {
    EnumNames<E>::typeName = std::move(name);
    // Calling this again for the same enum replaces its names instead of adding to them.
    EnumNames<E>::names.clear();
    for (auto& [n, v] : values) EnumNames<E>::names.emplace_back(n, int(v));
}

}  // namespace engine
