// A loosely typed value: what scene files, scene events and scenarios give the registry, and
// what the registry gives back when a field is read. Vectors, colours and arrays are all
// arrays of values; `.x` `.y` `.z` `.w` (or `.r` `.g` `.b` `.a`) index them like [0]..[3].
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {

// A reference written in a scene file or a scenario, resolved once the tree exists.
struct RefPath {
    std::string path;       // object path from the scene root, or from the template's root
    std::string component;  // type name when a component is meant, else empty
    bool local = false;     // true inside a template: resolved from the instance root
    bool operator==(const RefPath&) const = default;
};

// A named asset: a template, a sound clip or a sprite.
struct AssetName {
    enum Kind { Template, Clip, Sprite } kind = Template;
    std::string name;
    bool operator==(const AssetName&) const = default;
};

// A live reference to a scene object or a component.
struct ObjectValue {
    Handle handle;
    bool operator==(const ObjectValue&) const = default;
};

struct Value {
    using Array = std::vector<Value>;
    using Map = std::vector<std::pair<std::string, Value>>;
    using Storage = std::variant<std::monostate, bool, int64_t, double, std::string, Array, Map,
                                 RefPath, AssetName, ObjectValue>;
    Storage v;

    Value() = default;
    Value(bool b) : v(b) {}
    Value(int i) : v(int64_t(i)) {}
    Value(int64_t i) : v(i) {}
    Value(float f) : v(double(f)) {}
    Value(double d) : v(d) {}
    Value(const char* s) : v(std::string(s)) {}
    Value(std::string s) : v(std::move(s)) {}
    Value(Array a) : v(std::move(a)) {}
    Value(Map m) : v(std::move(m)) {}
    Value(RefPath r) : v(std::move(r)) {}
    Value(AssetName a) : v(std::move(a)) {}
    Value(ObjectValue o) : v(o) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(v); }
    bool isBool() const { return std::holds_alternative<bool>(v); }
    bool isNumber() const { return std::holds_alternative<int64_t>(v) || std::holds_alternative<double>(v); }
    bool isInt() const { return std::holds_alternative<int64_t>(v); }
    bool isString() const { return std::holds_alternative<std::string>(v); }
    bool isArray() const { return std::holds_alternative<Array>(v); }
    bool isMap() const { return std::holds_alternative<Map>(v); }

    double number() const { return isInt() ? double(std::get<int64_t>(v)) : isNumber() ? std::get<double>(v) : 0.0; }
    const std::string& string() const { return std::get<std::string>(v); }
    const Array& array() const { return std::get<Array>(v); }
    Array& array() { return std::get<Array>(v); }
    const Map& map() const { return std::get<Map>(v); }
    const Value* member(std::string_view key) const;

    // What kind of value this is, for messages ("a number", "a string").
    std::string kindName() const;
    // Text form for messages and `print`: true, 3, 0.5, "text", (1, 2, 3), null, object 'Name'.
    std::string toText() const;
};

// Parses a scenario token: true/false, null, numbers, "quoted" or bare text, (x, y, z) or
// [a, b] lists, ref:PATH for an object.
Value parseValueText(std::string_view text);

// Compares a field's value with an expected one: numbers across int and float (floats within
// 1e-4 relative), strings, booleans, lists element by element; an object compares with its name
// or with null. Returns nullopt when the two cannot be compared with that operator.
enum class CompareOp { Eq, Ne, Lt, Le, Gt, Ge };
std::optional<CompareOp> parseCompareOp(std::string_view s);
std::optional<bool> compareValues(const Value& actual, CompareOp op, const Value& expected);

}  // namespace engine
