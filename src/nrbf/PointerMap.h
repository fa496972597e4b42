// A map from node addresses to what the codec keeps for them (an id, a node, a decoded
// object), in one flat table: a record's graph holds a few hundred nodes, and a node-based
// hash map would allocate, and later free, one entry for each. IdMap does the same for the
// object ids of a stream.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <type_traits>
#include <utility>
#include <vector>

namespace nrbf {

// K is a pointer or an unsigned number; the zero key stands for an empty slot.
template <class K, class V>
class FlatMap {
public:
    // `memory`: where the table lives (a reader's scratch memory, freed at once).
    explicit FlatMap(std::pmr::memory_resource* memory = std::pmr::get_default_resource()) : slots_(memory) {}

    // The value kept for `key`; nullptr when none is.
    V* find(K key) {
        if (slots_.empty() || !key) return nullptr;
        for (std::size_t i = start(key);; i = (i + 1) & mask_) {
            Slot& s = slots_[i];
            if (s.key == key) return &s.value;
            if (!s.key) return nullptr;
        }
    }
    const V* find(K key) const { return const_cast<FlatMap*>(this)->find(key); }

    // Keeps `value` for `key` unless a value is kept already; the kept value and whether it is
    // the new one. `key` must not be null.
    std::pair<V*, bool> tryEmplace(K key, V value) {
        if (2 * (size_ + 1) > slots_.size()) grow();
        for (std::size_t i = start(key);; i = (i + 1) & mask_) {
            Slot& s = slots_[i];
            if (s.key == key) return {&s.value, false};
            if (!s.key) {
                s.key = key;
                s.value = std::move(value);
                ++size_;
                return {&s.value, true};
            }
        }
    }

    void reserve(std::size_t n) {
        if (2 * n > slots_.size()) grow(std::bit_ceil(std::max<std::size_t>(2 * n, 64)));
    }
    std::size_t size() const { return size_; }
    // f(value) for every value kept, in no particular order.
    template <class F>
    void forEachValue(F&& f) {
        for (Slot& s : slots_) {
            if (s.key) f(s.value);
        }
    }

private:
    struct Slot {
        K key{};
        V value{};
    };

    std::size_t start(K key) const {
        // Fibonacci hashing; nodes are aligned, so an address's low bits say little.
        std::uint64_t a = 0;
        if constexpr (std::is_pointer_v<K>) a = reinterpret_cast<std::uintptr_t>(key);
        else a = static_cast<std::uint64_t>(key);
        return static_cast<std::size_t>((a * 0x9E3779B97F4A7C15ull) >> shift_) & mask_;
    }
    void grow(std::size_t capacity = 0) {
        std::pmr::vector<Slot> old(std::move(slots_), slots_.get_allocator());
        if (capacity == 0) capacity = old.empty() ? 64 : 2 * old.size();
        slots_.assign(capacity, Slot{});
        mask_ = capacity - 1;
        shift_ = 64 - std::countr_zero(capacity);
        size_ = 0;
        for (Slot& s : old) {
            if (s.key) tryEmplace(s.key, std::move(s.value));
        }
    }

    std::pmr::vector<Slot> slots_;
    std::size_t mask_ = 0;
    int shift_ = 64;
    std::size_t size_ = 0;
};

template <class V>
using PointerMap = FlatMap<const void*, V>;

// By object id: every Int32 is an id, so the key is the id's bits plus one (never zero).
template <class V>
class IdMap {
public:
    explicit IdMap(std::pmr::memory_resource* memory = std::pmr::get_default_resource()) : map_(memory) {}
    V* find(std::int32_t id) { return map_.find(key(id)); }
    const V* find(std::int32_t id) const { return map_.find(key(id)); }
    std::pair<V*, bool> tryEmplace(std::int32_t id, V value) { return map_.tryEmplace(key(id), std::move(value)); }
    void reserve(std::size_t n) { map_.reserve(n); }
    template <class F>
    void forEachValue(F&& f) {
        map_.forEachValue(f);
    }

private:
    static std::uint64_t key(std::int32_t id) { return std::uint64_t{static_cast<std::uint32_t>(id)} + 1; }
    FlatMap<std::uint64_t, V> map_;
};

}  // namespace nrbf
