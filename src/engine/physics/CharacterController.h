// The character controller: an upright capsule moved only by move(). It slides along walls,
// climbs steps up to `stepOffset`, does not walk up slopes steeper than `slopeLimit`, and
// knows whether it stands on something. Other bodies collide with it like a kinematic body,
// rays hit it, trigger volumes see it. It passes through triggers and through colliders it
// is told to ignore.
//
// move() works at once: the transform is where the capsule ended. After the move, every
// component of the controller's object gets onControllerHit once per collider the capsule ran
// into (the ground included).
#pragma once

#include <cstdint>

#include "engine/physics/Collider.h"

namespace engine {

enum CollisionFlags : uint32_t {
    kCollidedNone = 0,
    kCollidedSides = 1u << 0,
    kCollidedAbove = 1u << 1,
    kCollidedBelow = 1u << 2,
};

class CharacterController final : public Collider {
public:
    float height = 2;            // full capsule height, caps included (object's y scale applies)
    float radius = 0.5f;         // capsule radius (largest of the x and z scales applies)
    Vec3 center{0, 0, 0};        // capsule middle in the object's frame
    float stepOffset = 0.3f;     // metres: tallest step walked up without jumping
    float slopeLimit = 45;       // degrees: steepest slope walked up
    float skinWidth = 0.01f;     // metres kept between the capsule and what it touches
    float minMoveDistance = 0;   // metres: shorter moves are ignored

    // Moves by `motion` metres (world space); returns the CollisionFlags of the move.
    uint32_t move(const Vec3& motion);
    // Moves horizontally at `speed` m/s for this frame, with gravity; true when grounded.
    bool simpleMove(const Vec3& speed);

    bool isGrounded() const { return (flags_ & kCollidedBelow) != 0; }
    uint32_t collisionFlags() const { return flags_; }
    // Actual speed of the last move, m/s.
    Vec3 velocity() const { return velocity_; }

    ShapeParams shape() const override;

private:
    friend class PhysicsWorld;
    uint32_t flags_ = kCollidedNone;
    Vec3 velocity_{0, 0, 0};
    float fallSpeed_ = 0;  // simpleMove's own gravity
};

}  // namespace engine
