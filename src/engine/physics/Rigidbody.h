// A rigid body: makes the solid colliders of its own object one moving body. Dynamic bodies
// are moved by the physics step and write their pose back to the transform; kinematic ones
// follow their transform. Designer fields and `velocity` may be written at any time: the
// next physics step takes them up. A Rigidbody removed at run time (world.destroy(rb)) or
// disabled leaves its colliders behind as static ones where the body last was.
//
// Trigger colliders of the object are not part of the body; they follow it after each step.
// Colliders of child objects follow it too and count as the body's in trigger and contact
// events, but add nothing to its shape or mass, and never collide with it.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeInfo.h"

namespace engine {

namespace physics_detail {
struct Impl;
}

enum class ForceMode {
    Force,           // newtons, over the next physics step
    Acceleration,    // m/s², over the next physics step, whatever the mass
    Impulse,         // N·s, at once
    VelocityChange,  // m/s, at once, whatever the mass
};

// Axes a body may not move along or turn about.
struct RigidbodyConstraints {
    enum Bits : uint32_t {
        FreezePositionX = 1u << 1,
        FreezePositionY = 1u << 2,
        FreezePositionZ = 1u << 3,
        FreezeRotationX = 1u << 4,
        FreezeRotationY = 1u << 5,
        FreezeRotationZ = 1u << 6,
        FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
        FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    };
    uint32_t bits = 0;
    bool has(uint32_t b) const { return (bits & b) == b; }
    bool operator==(const RigidbodyConstraints&) const = default;
};

// Scene files write constraints as a list of names: ["FreezeRotationX", "FreezePositionY"],
// "FreezeRotation" and "FreezePosition" for all three axes; an integer gives the bits.
template <> struct FieldCodec<RigidbodyConstraints> {
    static constexpr const char* name = "rigid body constraints";
    static Value get(const RigidbodyConstraints& c);
    static std::string set(RigidbodyConstraints& out, const Value& v, DecodeContext& ctx);
};

class Rigidbody final : public Component {
public:
    float mass = 1;                 // kg
    float drag = 0;                 // 1/s: share of the velocity lost per second
    float angularDrag = 0.05f;      // 1/s: share of the turning speed lost per second
    bool useGravity = true;         // falls with the project's gravity
    bool isKinematic = false;       // moved by its transform, not by forces
    bool freezeRotation = false;    // never turns from physics (all rotation axes locked)
    RigidbodyConstraints constraints;
    bool automaticCenterOfMass = true;  // centre of mass from the colliders' volumes
    Vec3 centerOfMass{0, 0, 0};     // local; written with the automatic value, setting it fixes it
    Vec3 velocity{0, 0, 0};         // m/s, world space
    Vec3 angularVelocity{0, 0, 0};  // rad/s, world space

    // Forces and impulses act at the centre of mass at the next physics step.
    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    // The centre of mass in world space.
    Vec3 worldCenterOfMass() const;
    // A resting body sleeps until something touches it or a field changes.
    bool isSleeping() const;
    void wakeUp();

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    friend struct physics_detail::Impl;
    Vec3 force_{0, 0, 0}, torque_{0, 0, 0};      // to apply over the next step
    Vec3 impulse_{0, 0, 0}, angImpulse_{0, 0, 0};  // to apply at the next step
    bool inWorld_ = false;
    bool sleeping_ = false;
    bool wake_ = false;
};

}  // namespace engine
