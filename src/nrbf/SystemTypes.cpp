/*
 * Builds the names, member types and class records of the generic system types, and keeps each
 * result so that equal arguments return the same object. A TypeRef turns itself into a TypeSpec
 * for a member, an array member or an array item, and genericName joins TypeRefs into a full
 * generic name. The functions ending in Of give a TypeRef; those ending in Class turn its name
 * into a ClassPtr with the members listed. Each one goes through its own static Memo, which
 * threads may share. ListTypes and DictionaryTypes gather these results once for callers that
 * write many collections.
 */
#include "nrbf/SystemTypes.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>

namespace nrbf {

// The library is left at its default, kMscorlib, here and in string() and object(). qualifiedName
// needs it when the type becomes a generic argument.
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
    // The array's name is the item's name plus [], and it stays in the item's library: a class A.B
    // from library L becomes A.B[] from L.
    return isSystem() ? TypeSpec::systemClass(name + "[]") : TypeSpec::userClass(name + "[]", library);
}

TypeSpec TypeRef::asItem() const { return asMember(); }

// For List`1 and Int32 the result ends in List`1[[System.Int32, library]]. The outer brackets hold
// the whole list and each argument has its own pair, because a qualified name contains commas
// itself.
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

namespace {

bool same(const TypeRef& a, const TypeRef& b) {
    return a.kind == b.kind && a.primitive == b.primitive && a.valueType == b.valueType && a.name == b.name &&
           a.library == b.library;
}

// The results for type arguments seen before: a save file uses a dozen generic types, whose
// long names and class records are built once instead of at every list and map read or written.
template <class Result>
class Memo {
public:
    template <class Make>
    const Result& get(std::initializer_list<const TypeRef*> args, bool flag, Make make) {
        // The last one asked for, again (a codec asks for the same type over and over): no lock.
        if (const Entry* last = last_.load(std::memory_order_acquire); last && matches(*last, args, flag)) return *last->result;
        // The lock is held through the search, make and the insertion, so two threads asking for
        // the same new arguments get one object. make must therefore not come back to the same
        // memo, as std::mutex is not recursive; listClass may call listOf because that has a memo
        // of its own.
        std::lock_guard<std::mutex> lock(mutex_);
        for (const Entry& e : entries_) {
            if (matches(e, args, flag)) {
                last_.store(&e, std::memory_order_release);
                return *e.result;
            }
        }
        // make runs before entries_ is touched, so if it throws the memo is unchanged. The
        // arguments are then copied into the entry, since the caller's TypeRefs may be gone by the
        // next call.
        Entry e{{}, flag, std::make_unique<Result>(make())};
        for (const TypeRef* a : args) e.args.push_back(*a);
        entries_.push_back(std::move(e));
        // The release store comes after the entry is complete. It pairs with the acquire load at
        // the top, so a thread that sees the pointer without the lock also sees the whole entry.
        last_.store(&entries_.back(), std::memory_order_release);
        return *entries_.back().result;
    }

private:
    struct Entry {
        std::vector<TypeRef> args;
        bool flag;
        std::unique_ptr<Result> result;
    };
    static bool matches(const Entry& e, std::initializer_list<const TypeRef*> args, bool flag) {
        return e.flag == flag && e.args.size() == args.size() &&
               std::equal(e.args.begin(), e.args.end(), args.begin(), [](const TypeRef& a, const TypeRef* b) { return same(a, *b); });
    }
    std::deque<Entry> entries_;  // entries stay where they are as others are added, and never change
    std::atomic<const Entry*> last_{nullptr};
    std::mutex mutex_;
};

}  // namespace

const TypeRef& listOf(const TypeRef& item) {
    // A memo for each function means the function itself need not be part of the key.
    static Memo<TypeRef> memo;
    return memo.get({&item}, false, [&] {
        return TypeRef::ofClass(genericName("System.Collections.Generic.List`1", {item}), std::string(kMscorlib));
    });
}

const TypeRef& dictionaryOf(const TypeRef& key, const TypeRef& value) {
    static Memo<TypeRef> memo;
    return memo.get({&key, &value}, false, [&] {
        return TypeRef::ofClass(genericName("System.Collections.Generic.Dictionary`2", {key, value}), std::string(kMscorlib));
    });
}

const TypeRef& keyValuePairOf(const TypeRef& key, const TypeRef& value) {
    static Memo<TypeRef> memo;
    return memo.get({&key, &value}, false, [&] {
        // The true marks a struct, which makes the writer put such items inline in their array
        // instead of as references.
        return TypeRef::ofClass(genericName("System.Collections.Generic.KeyValuePair`2", {key, value}),
                                std::string(kMscorlib), true);
    });
}

const TypeRef& equalityComparerOf(const TypeRef& key) {
    static Memo<TypeRef> memo;
    return memo.get({&key}, false, [&] {
        return TypeRef::ofClass(genericName("System.Collections.Generic.GenericEqualityComparer`1", {key}),
                                std::string(kMscorlib));
    });
}

// Equal items give the same ClassPtr, so the writer can recognise the class by its address.
const ClassPtr& listClass(const TypeRef& item) {
    static Memo<ClassPtr> memo;
    return memo.get({&item}, false, [&] {
        return makeClass(listOf(item).name, std::string(kMscorlib),
                         {{"_items", item.asArrayMember()},
                          {"_size", TypeSpec::primitiveOf(PrimitiveType::Int32)},
                          {"_version", TypeSpec::primitiveOf(PrimitiveType::Int32)}});
    });
}

const ClassPtr& dictionaryClass(const TypeRef& key, const TypeRef& value, bool withPairs) {
    static Memo<ClassPtr> memo;
    // withPairs is part of the key: the two layouts share one name but are separate class objects,
    // with four members and three.
    return memo.get({&key, &value}, withPairs, [&] {
        std::vector<Member> members{{"Version", TypeSpec::primitiveOf(PrimitiveType::Int32)},
                                    {"Comparer", equalityComparerOf(key).asMember()},
                                    {"HashSize", TypeSpec::primitiveOf(PrimitiveType::Int32)}};
        if (withPairs) members.push_back({"KeyValuePairs", keyValuePairOf(key, value).asArrayMember()});
        return makeClass(dictionaryOf(key, value).name, std::string(kMscorlib), std::move(members));
    });
}

const ClassPtr& keyValuePairClass(const TypeRef& key, const TypeRef& value) {
    static Memo<ClassPtr> memo;
    return memo.get({&key, &value}, false, [&] {
        return makeClass(keyValuePairOf(key, value).name, std::string(kMscorlib),
                         {{"key", key.asMember()}, {"value", value.asMember()}}, true);
    });
}

const ClassPtr& equalityComparerClass(const TypeRef& key) {
    static Memo<ClassPtr> memo;
    return memo.get({&key}, false, [&] { return makeClass(equalityComparerOf(key).name, std::string(kMscorlib), {}); });
}

// Members are initialised in the order the class declares them, so own_ is ready before keptType
// looks it up. When that gives null, items_ points into this very object, which a copy would leave
// pointing at the original.
ListTypes::ListTypes(const TypeRef& i)
    : item(i), cls(listClass(i)), own_(i.asItem()), items_(keptType(own_)) {
    if (!items_) items_ = &own_;
}

// Both class layouts are fetched up front, so a caller can choose by whether a dictionary has
// buckets. pairs_ falls back to own_ just as items_ does in ListTypes.
DictionaryTypes::DictionaryTypes(const TypeRef& k, const TypeRef& v)
    : key(k),
      value(v),
      withPairs(dictionaryClass(k, v, true)),
      withoutPairs(dictionaryClass(k, v, false)),
      pair(keyValuePairClass(k, v)),
      own_(keyValuePairOf(k, v).asItem()),
      pairs_(keptType(own_)) {
    if (!pairs_) pairs_ = &own_;
}

}  // namespace nrbf
