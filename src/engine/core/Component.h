// Components: the behaviour attached to scene objects.
//
// Callbacks, in the order the world calls them:
//   onCreate      once, when the object is first active in the hierarchy
//   onEnable      after onCreate and whenever the component becomes enabled and active
//   onStart       once, before the first onUpdate (in the frame's "first active" phase)
//   onFixedUpdate every physics step;  onUpdate every frame;  onLateUpdate after the routines
//   onDisable     when disabled, deactivated, or before removal
//   onDestroy     when removed (end of the frame), if onCreate ran
// plus trigger, contact, controller-hit and pointer callbacks (delivered by physics and ui)
// and onApplicationPause. Per-frame callbacks run only while enabled and active in the
// hierarchy; a type that does not override one costs nothing in that phase.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "engine/core/Assets.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace engine {

class SceneObject;
class Transform;
class World;
class Collider;  // defined by the physics service
class Registry;  // engine/core/TypeInfo.h describes it, engine/core/Registry.h fills it
struct TypeInfo;

// The process-wide registry.
Registry& registry();

// A contact between two solid bodies, as delivered after the physics step.
struct Collision {
    Ref<Collider> collider;      // the other collider
    Ref<SceneObject> object;     // the other collider's object
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 1, 0};
    Vec3 relativeVelocity{0, 0, 0};
};

// The character controller ran into a collider while moving.
struct ControllerHit {
    Ref<Collider> collider;
    Ref<SceneObject> object;
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 1, 0};
    Vec3 moveDirection{0, 0, 0};
    float moveLength = 0;
};

struct PointerEvent {
    Vec2 position{0, 0};  // screen pixels, origin bottom left
    int button = 0;       // 0 left / touch, 1 right
    int pointerId = 0;
};

enum CallbackBits : uint32_t {
    kCbUpdate = 1u << 0,
    kCbLateUpdate = 1u << 1,
    kCbFixedUpdate = 1u << 2,
    kCbTrigger = 1u << 3,    // any of the trigger enter/stay/exit callbacks
    kCbCollision = 1u << 4,  // any of the collision enter/stay/exit callbacks
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    World& world() const;
    const TypeInfo& type() const { return *type_; }
    const std::string& name() const;  // the object's name

    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    bool isActiveAndEnabled() const;
    bool compareTag(std::string_view tag) const;
    // Marked for removal at the end of the frame.
    bool isRemoved() const { return removed_; }
    // Whether its type overrides a callback of these bits (CallbackBits): one that does not
    // would do nothing when called.
    bool takesCallbacks(uint32_t bits) const { return (callbacks_ & bits) != 0; }

    template <class T> T* getComponent() const;

    // ---- callbacks ----
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void onUpdate() {}
    virtual void onLateUpdate() {}
    virtual void onFixedUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerStay(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionStay(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}
    virtual void onControllerHit(const ControllerHit&) {}
    virtual void onPointerEnter(const PointerEvent&) {}
    virtual void onPointerExit(const PointerEvent&) {}
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    virtual void onPointerClick(const PointerEvent&) {}

    // ---- timed routines (see Routine.h) ----
    // Starts a routine and runs its first step at once. Does nothing (and logs) when the
    // object is not active in the hierarchy.
    void startRoutine(std::string name, Routine routine);
    void stopRoutines();
    void stopRoutines(std::string_view name);
    bool isRoutineRunning(std::string_view name) const;

    // ---- delayed calls by operation name (game time; dropped when the object is removed) ----
    void invoke(std::string_view op, float delaySeconds);
    void invokeRepeating(std::string_view op, float delaySeconds, float repeatSeconds);
    void cancelInvoke();
    void cancelInvoke(std::string_view op);
    bool isInvoking(std::string_view op) const;

private:
    friend class World;
    friend class SceneObject;
    SceneObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    uint32_t callbacks_ = 0;
    bool enabled_ = true;
    bool created_ = false;    // onCreate has run
    bool enabledCalled_ = false;  // onEnable ran and onDisable has not since
    bool started_ = false;
    bool startQueued_ = false;
    bool removed_ = false;
};

// Which per-frame phases a type takes part in, and which physics events it hears: those whose
// callback it (or a base) overrides.
template <class T>
constexpr uint32_t callbackMaskOf() {
    uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::onUpdate), decltype(&Component::onUpdate)>) m |= kCbUpdate;
    if constexpr (!std::is_same_v<decltype(&T::onLateUpdate), decltype(&Component::onLateUpdate)>) m |= kCbLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::onFixedUpdate), decltype(&Component::onFixedUpdate)>) m |= kCbFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::onTriggerEnter), decltype(&Component::onTriggerEnter)> ||
                  !std::is_same_v<decltype(&T::onTriggerStay), decltype(&Component::onTriggerStay)> ||
                  !std::is_same_v<decltype(&T::onTriggerExit), decltype(&Component::onTriggerExit)>)
        m |= kCbTrigger;
    if constexpr (!std::is_same_v<decltype(&T::onCollisionEnter), decltype(&Component::onCollisionEnter)> ||
                  !std::is_same_v<decltype(&T::onCollisionStay), decltype(&Component::onCollisionStay)> ||
                  !std::is_same_v<decltype(&T::onCollisionExit), decltype(&Component::onCollisionExit)>)
        m |= kCbCollision;
    return m;
}

namespace detail {
const TypeInfo& typeInfoOf(std::type_index t, uint32_t callbacks, Component* (*cast)(Component*));
bool derivesFrom(const TypeInfo& have, const TypeInfo& want, Component* sample);
template <class T> Component* castTo(Component* c) { return dynamic_cast<T*>(c) ? c : nullptr; }
}  // namespace detail

// The registry's description of T (an unnamed one for types that never registered); the same
// description for the life of the process.
template <class T> const TypeInfo& typeInfoFor() {
    static const TypeInfo& info = detail::typeInfoOf(typeid(T), callbackMaskOf<T>(), &detail::castTo<T>);
    return info;
}

// `c` as a T, or null. The exact type is compared first; a base type is answered once per
// pair of types by the C++ test and remembered.
template <class T> T* componentAs(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else if constexpr (!std::is_base_of_v<Component, T>) {
        return dynamic_cast<T*>(c);
    } else {
        const TypeInfo& want = typeInfoFor<T>();
        const TypeInfo& have = c->type();
        if (&have == &want) return static_cast<T*>(c);
        if constexpr (std::is_final_v<T>) return nullptr;
        else return detail::derivesFrom(have, want, c) ? static_cast<T*>(c) : nullptr;
    }
}

}  // namespace engine
