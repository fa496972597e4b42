// A map from node addresses to what the codec keeps for them (an id, a node, a decoded
// object), in one flat table: a record's graph holds a few hundred nodes, and a node-based
// hash map would allocate, and later free, one entry for each.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace nrbf {

template <class V>
class PointerMap {
public:
    // The value kept for `key`; nullptr when none is.
    V* find(const void* key) {
        if (slots_.empty() || !key) return nullptr;
        for (std::size_t i = start(key);; i = (i + 1) & mask_) {
            Slot& s = slots_[i];
            if (s.key == key) return &s.value;
            if (!s.key) return nullptr;
        }
    }
    const V* find(const void* key) const { return const_cast<PointerMap*>(this)->find(key); }

    // Keeps `value` for `key` unless a value is kept already; the kept value and whether it is
    // the new one. `key` must not be null.
    std::pair<V*, bool> tryEmplace(const void* key, V value) {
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
        while (2 * n > slots_.size()) grow();
    }
    std::size_t size() const { return size_; }

private:
    struct Slot {
        const void* key = nullptr;
        V value{};
    };

    std::size_t start(const void* key) const {
        // Fibonacci hashing of the address; nodes are aligned, so the low bits say little.
        const auto a = reinterpret_cast<std::uintptr_t>(key);
        return static_cast<std::size_t>((static_cast<std::uint64_t>(a) * 0x9E3779B97F4A7C15ull) >> shift_) & mask_;
    }
    void grow() {
        std::vector<Slot> old = std::move(slots_);
        const std::size_t capacity = old.empty() ? 64 : 2 * old.size();
        slots_.assign(capacity, Slot{});
        mask_ = capacity - 1;
        shift_ = 64 - std::countr_zero(capacity);
        size_ = 0;
        for (Slot& s : old) {
            if (s.key) tryEmplace(s.key, std::move(s.value));
        }
    }

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    int shift_ = 64;
    std::size_t size_ = 0;
};

}  // namespace nrbf
