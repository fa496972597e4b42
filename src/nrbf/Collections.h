// The generic list and dictionary of .NET, with the bookkeeping their serialized form shows:
// a list's capacity (0, then 4, doubling) and change counter; a dictionary's bucket count
// (3, 7, 17, 37, 89, 197, 431...), its change counter and the order of its entries, where a
// removed entry's slot is reused by the next add. A save file written from these says exactly
// what BinaryFormatter would have written for the same sequence of changes.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace nrbf {

// The bucket counts of .NET's hash tables: the smallest prime of its table at or above `min`.
std::int32_t hashPrime(std::int32_t min);
// The bucket count after a table of `oldSize` buckets fills up.
std::int32_t expandedHashPrime(std::int32_t oldSize);

template <class T>
class List {
public:
    List() = default;

    std::int32_t size() const { return static_cast<std::int32_t>(items_.size()); }
    bool empty() const { return items_.empty(); }
    std::int32_t capacity() const { return capacity_; }
    std::int32_t version() const { return version_; }
    const std::vector<T>& items() const { return items_; }
    const T& operator[](std::size_t i) const { return items_[i]; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    void add(T item) {
        if (size() == capacity_) capacity_ = capacity_ == 0 ? 4 : capacity_ * 2;
        items_.push_back(std::move(item));
        ++version_;
    }
    void set(std::size_t i, T item) {
        items_.at(i) = std::move(item);
        ++version_;
    }
    void removeAt(std::size_t i) {
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
        ++version_;
    }
    // Keeps the capacity, as .NET does.
    void clear() {
        items_.clear();
        ++version_;
    }

    // A list as a file describes it; nullopt when the numbers cannot belong to a list.
    static std::optional<List> restore(std::vector<T> items, std::int32_t capacity, std::int32_t version) {
        if (capacity < 0 || static_cast<std::size_t>(capacity) < items.size()) return std::nullopt;
        List l;
        l.items_ = std::move(items);
        l.capacity_ = capacity;
        l.version_ = version;
        return l;
    }

    bool operator==(const List&) const = default;

private:
    std::vector<T> items_;
    std::int32_t capacity_ = 0;
    std::int32_t version_ = 0;
};

// Keys are compared with ==; lookups are linear, which suits the handful of entries per level.
template <class K, class V>
class Dictionary {
public:
    Dictionary() = default;

    std::int32_t count() const { return static_cast<std::int32_t>(slots_.size()) - freeCount_; }
    bool empty() const { return count() == 0; }
    std::int32_t version() const { return version_; }
    std::int32_t hashSize() const { return hashSize_; }

    const V* find(const K& key) const {
        int i = indexOf(key);
        return i < 0 ? nullptr : &slots_[static_cast<std::size_t>(i)].value;
    }
    V* find(const K& key) {
        int i = indexOf(key);
        return i < 0 ? nullptr : &slots_[static_cast<std::size_t>(i)].value;
    }
    bool contains(const K& key) const { return indexOf(key) >= 0; }

    // dictionary[key] = value: replaces the value of an existing key, adds otherwise.
    void set(K key, V value) {
        if (V* v = find(key)) {
            *v = std::move(value);
            ++version_;
            return;
        }
        insert(std::move(key), std::move(value));
    }
    // Add: false (and no change) when the key is present.
    bool add(K key, V value) {
        if (contains(key)) return false;
        insert(std::move(key), std::move(value));
        return true;
    }
    bool remove(const K& key) {
        int i = indexOf(key);
        if (i < 0) return false;
        Slot& s = slots_[static_cast<std::size_t>(i)];
        s.used = false;
        s.value = V{};
        s.nextFree = freeList_;
        freeList_ = i;
        ++freeCount_;
        ++version_;
        return true;
    }
    // Keeps the bucket count.
    void clear() {
        slots_.clear();
        freeList_ = -1;
        freeCount_ = 0;
        ++version_;
    }

    // Entries in the order .NET enumerates and serializes them.
    template <class F>
    void forEach(F&& f) const {
        for (const Slot& s : slots_) {
            if (s.used) f(s.key, s.value);
        }
    }
    std::vector<std::pair<K, V>> pairs() const {
        std::vector<std::pair<K, V>> out;
        forEach([&](const K& k, const V& v) { out.emplace_back(k, v); });
        return out;
    }

    // A dictionary as a file describes it, rebuilt the way .NET deserializes one: buckets for
    // `hashSize`, the pairs added in order, then the change counter. nullopt for a negative
    // size, pairs without buckets or a repeated key.
    static std::optional<Dictionary> restore(std::vector<std::pair<K, V>> pairs, std::int32_t hashSize,
                                             std::int32_t version) {
        if (hashSize < 0 || (hashSize == 0 && !pairs.empty())) return std::nullopt;
        Dictionary d;
        if (hashSize > 0) d.hashSize_ = hashPrime(hashSize);
        d.slots_.reserve(pairs.size());
        for (auto& [k, v] : pairs) {
            if (!d.add(std::move(k), std::move(v))) return std::nullopt;
        }
        d.version_ = version;
        return d;
    }

private:
    struct Slot {
        K key{};
        V value{};
        bool used = false;
        int nextFree = -1;
    };

    int indexOf(const K& key) const {
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            if (slots_[i].used && slots_[i].key == key) return static_cast<int>(i);
        }
        return -1;
    }
    void insert(K key, V value) {
        if (hashSize_ == 0) hashSize_ = hashPrime(0);
        std::size_t i;
        if (freeCount_ > 0) {
            i = static_cast<std::size_t>(freeList_);
            freeList_ = slots_[i].nextFree;
            --freeCount_;
        } else {
            if (static_cast<std::int32_t>(slots_.size()) == hashSize_) hashSize_ = expandedHashPrime(hashSize_);
            i = slots_.size();
            slots_.emplace_back();
        }
        slots_[i] = Slot{std::move(key), std::move(value), true, -1};
        ++version_;
    }

    std::vector<Slot> slots_;  // .NET's entries, freed ones included
    std::int32_t hashSize_ = 0;
    int freeList_ = -1;
    std::int32_t freeCount_ = 0;
    std::int32_t version_ = 0;
};

}  // namespace nrbf
