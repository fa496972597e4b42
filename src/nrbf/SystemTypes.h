// Names and class records of the .NET system types a save file uses: List`1, Dictionary`2,
// KeyValuePair`2 and the GenericEqualityComparer`1 a dictionary of primitive or string keys
// carries. The names are spelled exactly as mscorlib spells them, generic arguments included:
//   System.Collections.Generic.List`1[[PrefGo, Morvaneth, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null]]
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "nrbf/Model.h"

namespace nrbf {

// A .NET type as generic arguments, member types and array items name it.
struct TypeRef {
    enum class Kind { Primitive, String, Object, Class };

    Kind kind = Kind::Object;
    PrimitiveType primitive = PrimitiveType::None;
    std::string name;                     // full name: "System.Int32", "SaveLoad+PlayerDataV+Vec3"
    std::string library{kMscorlib};       // full library name
    bool valueType = false;               // a struct (primitives count as structs)

    static TypeRef primitiveOf(PrimitiveType p);
    static TypeRef string();
    static TypeRef object();
    static TypeRef ofClass(std::string name, std::string library, bool valueType = false);
    static TypeRef ofClass(const ClassInfo& cls) { return ofClass(cls.name, cls.library, cls.valueType); }

    std::string qualifiedName() const { return name + ", " + library; }
    bool isSystem() const { return library.empty() || library == kMscorlib; }
    // A member of this type; a member of type T[]; the items of a T[] array record.
    TypeSpec asMember() const;
    TypeSpec asArrayMember() const;
    TypeSpec asItem() const;
};

// "Name`N[[arg, library],[arg, library]]"; `open` is the name with its `N.
// The functions below keep what they built: the same arguments give the same object.
std::string genericName(std::string_view open, std::initializer_list<TypeRef> args);

const TypeRef& listOf(const TypeRef& item);
const TypeRef& dictionaryOf(const TypeRef& key, const TypeRef& value);
const TypeRef& keyValuePairOf(const TypeRef& key, const TypeRef& value);
const TypeRef& equalityComparerOf(const TypeRef& key);

// List`1: _items (T[], its length the capacity), _size, _version.
const ClassPtr& listClass(const TypeRef& item);
// Dictionary`2 as its GetObjectData writes it: Version, Comparer, HashSize, and KeyValuePairs
// only when it has buckets.
const ClassPtr& dictionaryClass(const TypeRef& key, const TypeRef& value, bool withPairs);
// KeyValuePair`2 (a struct): key, value.
const ClassPtr& keyValuePairClass(const TypeRef& key, const TypeRef& value);
// GenericEqualityComparer`1: no members.
const ClassPtr& equalityComparerClass(const TypeRef& key);

// What a list of `item` is written with, looked up once for many lists: its class and the type
// of its array's items. `item` must outlive it.
class ListTypes {
public:
    explicit ListTypes(const TypeRef& item);
    ListTypes(const ListTypes&) = delete;
    ListTypes& operator=(const ListTypes&) = delete;

    const TypeRef& item;
    const ClassPtr& cls;
    const TypeSpec& items() const { return *items_; }

private:
    TypeSpec own_;            // the item type, when the program does not keep it
    const TypeSpec* items_;   // the kept one, or own_
};

// The same for a dictionary from `key` to `value` (both must outlive it).
class DictionaryTypes {
public:
    DictionaryTypes(const TypeRef& key, const TypeRef& value);
    DictionaryTypes(const DictionaryTypes&) = delete;
    DictionaryTypes& operator=(const DictionaryTypes&) = delete;

    const TypeRef& key;
    const TypeRef& value;
    const ClassPtr& withPairs;     // a dictionary that has buckets
    const ClassPtr& withoutPairs;  // one that never held an entry
    const ClassPtr& pair;
    const TypeSpec& pairs() const { return *pairs_; }

private:
    TypeSpec own_;
    const TypeSpec* pairs_;
};

}  // namespace nrbf
