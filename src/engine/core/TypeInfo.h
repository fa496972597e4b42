// What the registry knows about a component type: its designer fields and its operations by
// name. This is the light half of the registry, for code that looks types, fields and
// operations up (the loader, the scenario runner, scene events, saves). Registering a type and
// describing its fields needs engine/core/Registry.h, which only registration files include.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/Value.h"

namespace engine {

class Component;
class Object;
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

namespace detail {
// The object a reference names, or null with `error` set.
SceneObject* resolveObject(DecodeContext& ctx, const RefPath& r, SceneObject* scope, std::string& error);
}  // namespace detail

// How one C++ type becomes a Value and back (engine/core/Registry.h has the common ones);
// unsupported field types fail to compile.
template <class T, class = void> struct FieldCodec;
namespace detail {
// "expected a number, got a string "x"": the message of a value of the wrong kind.
std::string expected(std::string_view what, const Value& got);
// "; did you mean 'x'?" when a candidate is close to the name, else "".
std::string editSuggestion(std::string_view name, const std::vector<std::string>& candidates);
}  // namespace detail

// A designer field. The accessor (a member pointer, a variable's address or a getter) is kept
// as bytes next to two plain functions that know its type.
struct FieldInfo {
    using Getter = Value (*)(const FieldInfo&, const Object*);
    using Setter = std::string (*)(const FieldInfo&, Object*, const Value&, DecodeContext&);

    std::string name;
    std::string typeName;  // for messages: "float", "list of bool", "reference to Light"
    Getter getter = nullptr;
    Setter setter = nullptr;
    alignas(std::max_align_t) unsigned char access[32]{};

    Value get(const Object* o) const { return getter(*this, o); }
    std::string set(Object* o, const Value& v, DecodeContext& ctx) const { return setter(*this, o, v, ctx); }  // error or ""
};

enum class ArgKind { Int, Float, Bool, String, Object };

// An operation callable by name (scene events, delayed calls, scenarios).
struct OpInfo {
    using Caller = void (*)(const OpInfo&, Object*, std::span<const Value>);

    std::string name;
    std::vector<ArgKind> args;
    Caller caller = nullptr;
    alignas(std::max_align_t) unsigned char access[16]{};  // the member or free function

    // Arguments not given read as null (0, false, ""); scene data and scenarios are checked
    // for the count before they get here.
    void call(Object* self, std::span<const Value> a) const { caller(*this, self, a); }
};

struct TypeInfo {
    using Factory = std::unique_ptr<Component> (*)();
    using Cast = Component* (*)(Component*);

    std::string name;
    const TypeInfo* base = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    Factory create = nullptr;  // null for abstract or unregistered types
    Cast cast = nullptr;       // is this component of the type? (the C++ test, any base)
    uint32_t callbacks = 0;
    bool registered = false;
    bool objectType = false;  // the pseudo-type "SceneObject": ops act on the object itself

    const FieldInfo* field(std::string_view n) const;
    const OpInfo* op(std::string_view n) const;
    bool isA(const TypeInfo& other) const;
    // Whether a component whose exact type is this one is also a `other` in C++ terms
    // (remembered after the first question).
    bool derivesFrom(const TypeInfo& other, Component* sample) const;

private:
    mutable std::vector<std::pair<const TypeInfo*, bool>> kinds_;
};

struct StaticClassInfo {
    std::string name;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    const FieldInfo* field(std::string_view n) const;
    const OpInfo* op(std::string_view n) const;
};

template <class T> class TypeBuilder;
class StaticClassBuilder;

class Registry {
public:
    Registry();

    // Registers component type T under `name` and lets `describe` list its fields and ops.
    // Registering the same name again returns the existing description unchanged.
    // (Defined in engine/core/Registry.h.)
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
    // The same C++ type always gets the same description, registered later or not.
    const TypeInfo& infoFor(std::type_index t, uint32_t callbacks, TypeInfo::Cast cast);
    // The registered name of a C++ type, else its readable C++ name.
    std::string nameOf(std::type_index t) const;

private:
    TypeInfo& slotFor(std::type_index t);  // the description of t, made empty when new
    void name_(TypeInfo& info, std::string name);

    std::deque<TypeInfo> types_;
    std::deque<StaticClassInfo> statics_;
    std::map<std::string, TypeInfo*, std::less<>> byName_;
    std::map<std::type_index, TypeInfo*> byType_;
    TypeInfo* objectType_ = nullptr;
};

// The process-wide registry (declared again here for files that need only this header).
Registry& registry();

// A C++ type's name as a reader writes it ("game::Door", not its mangled form).
std::string readableTypeName(const std::type_info& t);

}  // namespace engine
