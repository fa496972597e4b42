// Between C++ data and an object graph, keeping reference semantics both ways.
//
// Encoder: shared C++ objects (a std::shared_ptr to an array, a List or a Dictionary) become one
// node however often they are met, so the file holds them once and refers to them. Every list
// that was never added to shares one empty array per element type, and every dictionary shares
// one comparer per key type, as in .NET.
//
// Decoder: reads values back with their types checked; the same node read twice gives the same
// std::shared_ptr. The first problem is kept (with the member it concerns) and later reads
// return defaults, so a caller decodes everything and checks ok() once at the end.
//
// Neither supports cycles between containers; save records have none.
#pragma once

#include <cstddef>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "nrbf/Collections.h"
#include "nrbf/Model.h"
#include "nrbf/PointerMap.h"
#include "nrbf/SystemTypes.h"

namespace nrbf {

// The primitive code of a C++ type that a Value can hold.
template <class T>
constexpr PrimitiveType primitiveCodeOf() {
    if constexpr (std::is_same_v<T, bool>) return PrimitiveType::Boolean;
    else if constexpr (std::is_same_v<T, std::uint8_t>) return PrimitiveType::Byte;
    else if constexpr (std::is_same_v<T, std::int8_t>) return PrimitiveType::SByte;
    else if constexpr (std::is_same_v<T, std::int16_t>) return PrimitiveType::Int16;
    else if constexpr (std::is_same_v<T, std::uint16_t>) return PrimitiveType::UInt16;
    else if constexpr (std::is_same_v<T, std::int32_t>) return PrimitiveType::Int32;
    else if constexpr (std::is_same_v<T, std::uint32_t>) return PrimitiveType::UInt32;
    else if constexpr (std::is_same_v<T, std::int64_t>) return PrimitiveType::Int64;
    else if constexpr (std::is_same_v<T, std::uint64_t>) return PrimitiveType::UInt64;
    else if constexpr (std::is_same_v<T, float>) return PrimitiveType::Single;
    else if constexpr (std::is_same_v<T, double>) return PrimitiveType::Double;
    else static_assert(sizeof(T) == 0, "not a primitive the codec knows");
}

class Encoder {
public:
    explicit Encoder(Graph& graph) : graph_(graph) { shared_.reserve(64); }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    Graph& graph() { return graph_; }

    // A new string object: each call is its own object, like a string built at run time.
    Value string(std::string_view text) { return graph_.string(std::string(text)); }

    // The node a shared C++ object stands for: `make()` builds it the first time.
    template <class Make>
    Value shared(const void* key, Make&& make) {
        if (const Value* known = shared_.find(key)) return *known;
        Value v = make();
        shared_.tryEmplace(key, v);
        return v;
    }

    // One class record per name, so repeated objects share their ClassInfo.
    template <class Make>
    ClassPtr classNamed(const std::string& key, Make&& make) {
        if (auto it = classes_.find(key); it != classes_.end()) return it->second;
        return classes_.emplace(key, make()).first->second;
    }

    // bool[], int[], float[]...; a null pointer is a null reference.
    template <class T>
    Value primitiveArray(const std::shared_ptr<std::vector<T>>& items) {
        if (!items) return Null{};
        return shared(items.get(), [&] {
            const std::int32_t length = static_cast<std::int32_t>(items->size());
            const std::int32_t zero = 0;
            Array* a = graph_.unfilledArray(TypeSpec::primitiveOf(primitiveCodeOf<T>()), ArrayShape::Single,
                                            std::span(&length, 1), std::span(&zero, 1));
            for (std::size_t i = 0; i < items->size(); ++i) a->items.emplace_back(std::in_place_type<T>, static_cast<T>((*items)[i]));
            return Value{a};
        });
    }

    // encodeItem(Encoder&, const T&) -> Value. Unused slots past the count are null, zero, or
    // for structs a default T encoded.
    template <class T, class ItemFn>
    Value list(const std::shared_ptr<List<T>>& list, const TypeRef& item, ItemFn&& encodeItem) {
        if (!list) return Null{};
        const ListTypes types(item);
        return this->list(list, types, std::forward<ItemFn>(encodeItem));
    }
    // The same with the list's types looked up before, once for many lists.
    template <class T, class ItemFn>
    Value list(const std::shared_ptr<List<T>>& list, const ListTypes& types, ItemFn&& encodeItem) {
        if (!list) return Null{};
        return shared(list.get(), [&] {
            Array* items = nullptr;
            if (list->capacity() == 0) {
                items = emptyArray(types.item);
            } else {
                items = graph_.array(types.items(), list->capacity());
                for (std::size_t i = 0; i < list->items().size(); ++i) items->items[i] = encodeItem(*this, (*list)[i]);
                if (types.item.kind == TypeRef::Kind::Class && types.item.valueType) {
                    for (std::size_t i = list->items().size(); i < items->items.size(); ++i) items->items[i] = encodeItem(*this, T{});
                }
            }
            return Value{graph_.object(types.cls, {items, list->size(), list->version()})};
        });
    }

    // encodeKey(Encoder&, const K&) -> Value, encodeValue(Encoder&, const V&) -> Value.
    template <class K, class V, class KeyFn, class ValueFn>
    Value dictionary(const std::shared_ptr<Dictionary<K, V>>& dict, const TypeRef& key, const TypeRef& value,
                     KeyFn&& encodeKey, ValueFn&& encodeValue) {
        if (!dict) return Null{};
        const DictionaryTypes types(key, value);
        return dictionary(dict, types, std::forward<KeyFn>(encodeKey), std::forward<ValueFn>(encodeValue));
    }
    // The same with the dictionary's types looked up before.
    template <class K, class V, class KeyFn, class ValueFn>
    Value dictionary(const std::shared_ptr<Dictionary<K, V>>& dict, const DictionaryTypes& types, KeyFn&& encodeKey,
                     ValueFn&& encodeValue) {
        if (!dict) return Null{};
        return shared(dict.get(), [&] {
            const bool withPairs = dict->hashSize() != 0;
            Object* o = withPairs ? graph_.object(types.withPairs, {dict->version(), comparer(types.key), dict->hashSize(), Null{}})
                                  : graph_.object(types.withoutPairs, {dict->version(), comparer(types.key), dict->hashSize()});
            if (withPairs) {
                Array* pairs = graph_.array(types.pairs(), dict->count());
                std::size_t i = 0;
                dict->forEach([&](const K& k, const V& v) {
                    pairs->items[i++] = graph_.object(types.pair, {encodeKey(*this, k), encodeValue(*this, v)});
                });
                o->members[3] = pairs;
            }
            return Value{o};
        });
    }

private:
    Array* emptyArray(const TypeRef& item);
    Object* comparer(const TypeRef& key);

    Graph& graph_;
    // The tables below are small and live as long as one record's encoding: a buffer of the
    // encoder's own holds them, rather than the heap.
    alignas(std::max_align_t) std::byte buffer_[4096];
    std::pmr::monotonic_buffer_resource memory_{buffer_, sizeof buffer_, heapBlocks()};
    PointerMap<Value> shared_{&memory_};
    std::unordered_map<std::string, ClassPtr> classes_;
    // By the element type's or key type's name: a record has a few of each.
    std::pmr::vector<std::pair<std::string_view, Array*>> emptyArrays_{&memory_};
    std::pmr::vector<std::pair<std::string_view, Object*>> comparers_{&memory_};
};

// An object of the file matched to the class a decoder expects, whose members are found by
// their place in that class (the file's class may order them otherwise or lack some).
class Fields {
public:
    Fields() = default;
    const Object* object() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    friend class Decoder;
    Fields(const Object* o, const ClassInfo* expected, const std::int32_t* layout)
        : object_(o), expected_(expected), layout_(layout) {}
    const Object* object_ = nullptr;
    const ClassInfo* expected_ = nullptr;
    const std::int32_t* layout_ = nullptr;  // the file's place of each expected member; null: the same places
    std::size_t next_ = 0;                  // the expected member after the last one asked for
};

class Decoder {
public:
    Decoder() { shared_.reserve(64); }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    // Keeps the first failure only.
    void fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
    }

    // `v` as an instance of the class of that name and library; null (and a failure) otherwise.
    const Object* object(const Value& v, std::string_view className, std::string_view library, std::string_view where);
    const Object* object(const Value& v, const ClassInfo& cls, std::string_view where) {
        return object(v, cls.name, cls.library, where);
    }
    // The same for the class `expected` describes. A class of the file once found to match it
    // is known again by address (both classes are held, so neither address is reused): the
    // long generic names are compared once per class, not once per object.
    const Object* object(const Value& v, const ClassPtr& expected, std::string_view where);
    // `v` as an instance of `expected`, for reading its members by name through Fields; an
    // empty Fields (and a failure) otherwise.
    Fields fields(const Value& v, const ClassPtr& expected, std::string_view where);
    // A member's value; a failure and a null value when the class has no such member.
    const Value& member(const Object* o, std::string_view name);
    // The same for a member of the expected class: members asked for in the class's order are
    // found without comparing the file's names again.
    [[gnu::always_inline]] const Value& member(Fields& f, std::string_view name) {
        if (f.object_ && !f.layout_) {
            const std::size_t i = f.next_;
            const std::vector<Member>& want = f.expected_->members;
            if (i < want.size() && sameName(want[i].name, name)) {
                f.next_ = i + 1;
                return f.object_->members[i];
            }
        }
        return memberAnywhere(f, name);
    }

    template <class T>
    T primitive(const Value& v, std::string_view where) {
        if (const T* p = std::get_if<T>(&v)) return *p;
        mismatch(where, primitiveName(primitiveCodeOf<T>()), v);
        return T{};
    }
    template <class T>
    T primitive(const Object* o, std::string_view name) {
        if (!o) return T{};
        const Value& v = member(o, name);
        if (const T* p = std::get_if<T>(&v)) return *p;  // the path is built only for an error
        return primitive<T>(v, memberPath(o, name));
    }
    template <class T>
    [[gnu::always_inline]] T primitive(Fields& f, std::string_view name) {
        if (!f) return T{};
        const Value& v = member(f, name);
        if (const T* p = std::get_if<T>(&v)) return *p;
        return notPrimitive<T>(v, f.object_, name);
    }
    // A null string reads as "".
    std::string string(const Value& v, std::string_view where);
    std::string string(Fields& f, std::string_view name) {
        if (!f) return {};
        const Value& v = member(f, name);
        if (auto* s = std::get_if<String*>(&v)) return (*s)->text;
        return string(v, memberPath(f.object_, name));
    }
    std::string string(const Object* o, std::string_view name) {
        if (!o) return {};
        const Value& v = member(o, name);
        if (auto* s = std::get_if<String*>(&v)) return (*s)->text;
        return string(v, memberPath(o, name));
    }

    template <class T>
    std::shared_ptr<std::vector<T>> primitiveArray(const Value& v, std::string_view where) {
        if (isNull(v)) return nullptr;
        const Array* a = array(v, where);
        if (!a) return nullptr;
        if (a->item.kind != BinaryType::Primitive || a->item.primitive != primitiveCodeOf<T>()) {
            fail(std::string(where) + ": expected an array of " + std::string(primitiveName(primitiveCodeOf<T>())));
            return nullptr;
        }
        return shared<std::vector<T>>(a, [&] {
            auto out = std::make_shared<std::vector<T>>();
            out->reserve(a->items.size());
            for (const Value& item : a->items) out->push_back(primitive<T>(item, where));
            return out;
        });
    }

    // decodeItem(Decoder&, const Value&) -> T. A null list reads as nullptr.
    template <class T, class ItemFn>
    std::shared_ptr<List<T>> list(const Value& v, const TypeRef& item, ItemFn&& decodeItem, std::string_view where) {
        return list<T>(v, listClass(item), std::forward<ItemFn>(decodeItem), where);
    }
    // The same with the list's class (listClass(item)) looked up before, once for many lists.
    template <class T, class ItemFn>
    std::shared_ptr<List<T>> list(const Value& v, const ClassPtr& listCls, ItemFn&& decodeItem, std::string_view where) {
        if (isNull(v)) return nullptr;
        Fields f = fields(v, listCls, where);
        if (!f) return nullptr;
        return shared<List<T>>(f.object(), [&]() -> std::shared_ptr<List<T>> {
            const Value& itemsValue = member(f, "_items");
            auto* direct = std::get_if<Array*>(&itemsValue);
            const Array* items = direct && (*direct)->lengths.size() == 1 ? *direct : array(itemsValue, std::string(where) + "._items");
            auto size = primitive<std::int32_t>(f, "_size");
            auto version = primitive<std::int32_t>(f, "_version");
            if (!items || !ok()) return nullptr;
            if (size < 0 || static_cast<std::size_t>(size) > items->items.size()) {
                fail(std::string(where) + ": a list of " + std::to_string(size) + " items in an array of " +
                     std::to_string(items->items.size()));
                return nullptr;
            }
            std::vector<T> values;
            values.reserve(static_cast<std::size_t>(size));
            for (std::int32_t i = 0; i < size; ++i) values.push_back(decodeItem(*this, items->items[static_cast<std::size_t>(i)]));
            auto restored = List<T>::restore(std::move(values), static_cast<std::int32_t>(items->items.size()), version);
            return restored ? std::make_shared<List<T>>(std::move(*restored)) : nullptr;
        });
    }

    // decodeKey(Decoder&, const Value&) -> K, decodeValue(Decoder&, const Value&) -> V.
    template <class K, class V, class KeyFn, class ValueFn>
    std::shared_ptr<Dictionary<K, V>> dictionary(const Value& v, const TypeRef& key, const TypeRef& value,
                                                 KeyFn&& decodeKey, ValueFn&& decodeValue, std::string_view where) {
        return dictionary<K, V>(v, dictionaryClass(key, value, true), keyValuePairClass(key, value),
                                std::forward<KeyFn>(decodeKey), std::forward<ValueFn>(decodeValue), where);
    }
    // The same with the classes of the dictionary and of its pairs looked up before.
    template <class K, class V, class KeyFn, class ValueFn>
    std::shared_ptr<Dictionary<K, V>> dictionary(const Value& v, const ClassPtr& dictionaryCls, const ClassPtr& pairClass,
                                                 KeyFn&& decodeKey, ValueFn&& decodeValue, std::string_view where) {
        if (isNull(v)) return nullptr;
        Fields f = fields(v, dictionaryCls, where);
        if (!f) return nullptr;
        return shared<Dictionary<K, V>>(f.object(), [&]() -> std::shared_ptr<Dictionary<K, V>> {
            auto version = primitive<std::int32_t>(f, "Version");
            auto hashSize = primitive<std::int32_t>(f, "HashSize");
            std::vector<std::pair<K, V>> pairs;
            if (hashSize != 0 && ok()) {
                // The place is spelt out only for a failure.
                auto pairsWhere = [&] { return std::string(where) + ".KeyValuePairs"; };
                const Value& pairsValue = member(f, "KeyValuePairs");
                auto* direct = std::get_if<Array*>(&pairsValue);
                const Array* a = direct && (*direct)->lengths.size() == 1 ? *direct : array(pairsValue, pairsWhere());
                if (a) pairs.reserve(a->items.size());
                for (std::size_t i = 0; a && ok() && i < a->items.size(); ++i) {
                    const Value& item = a->items[i];
                    Fields p = matched(item, pairClass);
                    if (!p) p = fields(item, pairClass, pairsWhere());
                    if (!p) break;
                    auto key = decodeKey(*this, member(p, "key"));
                    pairs.emplace_back(std::move(key), decodeValue(*this, member(p, "value")));
                }
            }
            if (!ok()) return nullptr;
            auto restored = Dictionary<K, V>::restore(std::move(pairs), hashSize, version);
            if (!restored) {
                fail(std::string(where) + ": a dictionary with a repeated key or a bad bucket count");
                return nullptr;
            }
            return std::make_shared<Dictionary<K, V>>(std::move(*restored));
        });
    }

    // Whether a C++ object was decoded from `node`.
    bool wasDecoded(const void* node) const { return shared_.find(node) != nullptr; }
    // The C++ object decoded from `node` so far; nullptr when none was.
    template <class T>
    std::shared_ptr<T> decoded(const void* node) const {
        const std::shared_ptr<void>* known = shared_.find(node);
        return known ? std::static_pointer_cast<T>(*known) : nullptr;
    }

    // The C++ object a node stands for: `make()` builds it the first time (nullptr: not kept).
    template <class T, class Make>
    std::shared_ptr<T> shared(const void* node, Make&& make) {
        using Plain = std::remove_const_t<T>;
        if (const std::shared_ptr<void>* known = shared_.find(node)) return std::static_pointer_cast<Plain>(*known);
        std::shared_ptr<T> made = make();
        if (made) shared_.tryEmplace(node, std::const_pointer_cast<Plain>(made));
        return made;
    }

private:
    // The failure of primitive(Fields&), out of the way of the values read.
    template <class T>
    [[gnu::noinline]] T notPrimitive(const Value& v, const Object* o, std::string_view name) {
        return primitive<T>(v, memberPath(o, name));
    }
    // `v` as an instance of `expected` when its class was found to match before; empty (and no
    // failure) otherwise.
    Fields matched(const Value& v, const ClassPtr& expected) const {
        auto* o = std::get_if<Object*>(&v);
        if (!o || !ok()) return {};
        const ClassInfo* found = (*o)->cls.get();
        // A match stands for the objects with as many values as their class has members.
        if ((*o)->members.size() != found->members.size()) return {};
        // Newest first: objects of a class mostly come together.
        for (std::size_t k = 0; k < kMatches && k < nextMatch_; ++k) {
            const Match& m = matches_[(nextMatch_ - 1 - k) % kMatches];
            if (m.found == found && m.expected == expected.get()) return Fields(*o, expected.get(), m.layout);
        }
        return {};
    }
    const Array* array(const Value& v, std::string_view where);
    // member(Fields&) for a member out of order, a file's class laid out otherwise, or a failure.
    const Value& memberAnywhere(Fields& f, std::string_view name);
    void mismatch(std::string_view where, std::string_view expected, const Value& found);
    static std::string memberPath(const Object* o, std::string_view name) {
        return o->cls->name + "." + std::string(name);
    }

    // A match the program keeps (which holds both classes, so their addresses stay theirs).
    struct Match {
        const ClassInfo* found = nullptr;
        const ClassInfo* expected = nullptr;
        const std::int32_t* layout = nullptr;  // as in Fields
    };
    static constexpr std::size_t kMatches = 16;
    // The layouts of matches whose members are not in the expected places.
    std::vector<std::unique_ptr<std::int32_t[]>> layouts_;

    std::string error_;
    Match matches_[kMatches];  // the classes found to match, the latest ones
    std::size_t nextMatch_ = 0;
    alignas(std::max_align_t) std::byte buffer_[4096];  // holds shared_, as the encoder's does
    std::pmr::monotonic_buffer_resource memory_{buffer_, sizeof buffer_, heapBlocks()};
    PointerMap<std::shared_ptr<void>> shared_{&memory_};
    const ClassInfo* lastClass_ = nullptr;  // the class and index of the last member found
    std::size_t lastMember_ = 0;
};

}  // namespace nrbf
