#include "nrbf/SystemTypes.h"

namespace nrbf {

TypeRef TypeRef::primitiveOf(PrimitiveType p) {
    TypeRef t;
    t.kind = Kind::Primitive;
    t.primitive = p;
    t.name = "System." + std::string(primitiveName(p));
    t.valueType = true;
    return t;
}

TypeRef TypeRef::string() {
    TypeRef t;
    t.kind = Kind::String;
    t.name = "System.String";
    return t;
}

TypeRef TypeRef::object() {
    TypeRef t;
    t.kind = Kind::Object;
    t.name = "System.Object";
    return t;
}

TypeRef TypeRef::ofClass(std::string name, std::string library, bool valueType) {
    TypeRef t;
    t.kind = Kind::Class;
    t.name = std::move(name);
    t.library = std::move(library);
    t.valueType = valueType;
    return t;
}

TypeSpec TypeRef::asMember() const {
    switch (kind) {
        case Kind::Primitive: return TypeSpec::primitiveOf(primitive);
        case Kind::String: return TypeSpec::string();
        case Kind::Object: return TypeSpec::object();
        case Kind::Class: break;
    }
    return isSystem() ? TypeSpec::systemClass(name) : TypeSpec::userClass(name, library);
}

TypeSpec TypeRef::asArrayMember() const {
    switch (kind) {
        case Kind::Primitive: return TypeSpec::primitiveArray(primitive);
        case Kind::String: return TypeSpec::stringArray();
        case Kind::Object: return TypeSpec::objectArray();
        case Kind::Class: break;
    }
    return isSystem() ? TypeSpec::systemClass(name + "[]") : TypeSpec::userClass(name + "[]", library);
}

TypeSpec TypeRef::asItem() const { return asMember(); }

std::string genericName(std::string_view open, std::initializer_list<TypeRef> args) {
    std::string s(open);
    s += '[';
    bool first = true;
    for (const TypeRef& a : args) {
        if (!first) s += ',';
        first = false;
        s += '[';
        s += a.qualifiedName();
        s += ']';
    }
    s += ']';
    return s;
}

TypeRef listOf(const TypeRef& item) {
    return TypeRef::ofClass(genericName("System.Collections.Generic.List`1", {item}), std::string(kMscorlib));
}

TypeRef dictionaryOf(const TypeRef& key, const TypeRef& value) {
    return TypeRef::ofClass(genericName("System.Collections.Generic.Dictionary`2", {key, value}),
                            std::string(kMscorlib));
}

TypeRef keyValuePairOf(const TypeRef& key, const TypeRef& value) {
    return TypeRef::ofClass(genericName("System.Collections.Generic.KeyValuePair`2", {key, value}),
                            std::string(kMscorlib), true);
}

TypeRef equalityComparerOf(const TypeRef& key) {
    return TypeRef::ofClass(genericName("System.Collections.Generic.GenericEqualityComparer`1", {key}),
                            std::string(kMscorlib));
}

ClassPtr listClass(const TypeRef& item) {
    return makeClass(listOf(item).name, std::string(kMscorlib),
                     {{"_items", item.asArrayMember()},
                      {"_size", TypeSpec::primitiveOf(PrimitiveType::Int32)},
                      {"_version", TypeSpec::primitiveOf(PrimitiveType::Int32)}});
}

ClassPtr dictionaryClass(const TypeRef& key, const TypeRef& value, bool withPairs) {
    std::vector<Member> members{{"Version", TypeSpec::primitiveOf(PrimitiveType::Int32)},
                                {"Comparer", equalityComparerOf(key).asMember()},
                                {"HashSize", TypeSpec::primitiveOf(PrimitiveType::Int32)}};
    if (withPairs) members.push_back({"KeyValuePairs", keyValuePairOf(key, value).asArrayMember()});
    return makeClass(dictionaryOf(key, value).name, std::string(kMscorlib), std::move(members));
}

ClassPtr keyValuePairClass(const TypeRef& key, const TypeRef& value) {
    return makeClass(keyValuePairOf(key, value).name, std::string(kMscorlib),
                     {{"key", key.asMember()}, {"value", value.asMember()}}, true);
}

ClassPtr equalityComparerClass(const TypeRef& key) {
    return makeClass(equalityComparerOf(key).name, std::string(kMscorlib), {});
}

}  // namespace nrbf
