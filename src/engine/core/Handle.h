// Safe references. Every scene object and component is registered in one process-wide slot
// table when it is made and unregistered when it is removed; a `Ref<T>` holds the slot index
// and the slot's generation, so a reference to something removed reads as empty, never as a
// dangling pointer. A raw pointer fetched from a Ref lives for one call: fetch it again after
// every co_await. Going through an empty or stale Ref with -> or * is a bug: debug builds stop
// there; test the Ref (or get()) first.
#pragma once

#include <cassert>
#include <cstdint>
#include <vector>

namespace engine {

struct Handle {
    uint32_t index = 0;       // 0 is the null handle
    uint32_t generation = 0;  // changes when the slot is freed
    bool operator==(const Handle&) const = default;
    explicit operator bool() const { return index != 0; }
};

class Object;

namespace detail {
struct Slot {
    Object* ptr = nullptr;
    uint32_t generation = 1;
    uint32_t nextFree = 0;
};
struct HandleTable {
    static inline std::vector<Slot> slots{Slot{}};
    static inline uint32_t freeHead = 0;
    static Handle add(Object* o);
    static void remove(Handle h);
    static Object* get(Handle h) {
        if (h.index == 0 || h.index >= slots.size()) return nullptr;
        const Slot& s = slots[h.index];
        return s.generation == h.generation ? s.ptr : nullptr;
    }
};
}  // namespace detail

// Base of everything a Ref can point at (scene objects and components).
class Object {
public:
    Object() : handle_(detail::HandleTable::add(this)) {}
    virtual ~Object() { detail::HandleTable::remove(handle_); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    Handle handle() const { return handle_; }

private:
    Handle handle_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : h_(p ? static_cast<const Object*>(p)->handle() : Handle{}) {}
    Ref(T& p) : h_(static_cast<const Object&>(p).handle()) {}
    template <class U>
        requires std::is_base_of_v<T, U>
    Ref(const Ref<U>& other) : h_(other.handle()) {}

    // Only for code that has checked the handle's type (the registry, the loader).
    static Ref fromHandle(Handle h) {
        Ref r;
        r.h_ = h;
        return r;
    }

    T* get() const { return static_cast<T*>(detail::HandleTable::get(h_)); }
    T* operator->() const { return checked(); }
    T& operator*() const { return *checked(); }
    // Whether it names a live object; T need not be complete here.
    explicit operator bool() const { return detail::HandleTable::get(h_) != nullptr; }
    bool operator==(const Ref& o) const { return h_ == o.h_; }
    bool operator==(std::nullptr_t) const { return detail::HandleTable::get(h_) == nullptr; }
    Handle handle() const { return h_; }
    void reset() { h_ = {}; }

private:
    T* checked() const {
        T* p = get();
        assert(p && "went through an empty or stale Ref");
        return p;
    }
    Handle h_;
};

}  // namespace engine
