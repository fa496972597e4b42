// The physics service (Bullet underneath; no Bullet type shows here). One per world:
// world.service<PhysicsWorld>().
//
// Each physics step (World's fixed step, after the per-physics-step callbacks):
//   1. colliders, bodies and controllers take up changes: transforms of static colliders and
//      kinematic bodies, teleported dynamic bodies, designer fields, layers
//   2. forces, drag, one Bullet step
//   3. dynamic bodies write their pose and velocity back
//   4. trigger enter/stay/exit and collision enter/stay/exit are delivered to the components
//      of both objects, for pairs where at least one side has a Rigidbody or a
//      CharacterController. Bullet's callbacks only record ids; delivery happens here, to
//      objects that still exist: enters, then stays (from the step after the enter on), then
//      exits, each in the order the colliders joined the world. Every component of an object
//      active in the hierarchy hears them, enabled or not. A pair that ends because one side
//      was disabled or deactivated gets its exit; a side that was removed gets nothing, nor
//      does its partner.
//
// At rest: static colliders, and kinematic bodies that stand still, sleep; pairs of sleeping
// or static sides skip Bullet's narrow phase and keep their contacts as they were, so their
// events go on. A move wakes them, and a collider that moves or goes wakes what is around it.
// Contacts of two sides neither of which is a dynamic body (which the solver would push) are
// worked out only while one of the two objects has a component that hears them.
//
// Layers: 32, named by the project. All layers collide unless project.json says otherwise:
//   "settings": {"physics": {"ignoreLayerCollisions": [["Player", "InHand"], ["Enemy", "Enemy"]]}}
// lists pairs of layer names (or numbers 0..31) that pass through each other.
//
// Queries (raycast, sphereCast, overlapSphere) see trigger colliders too unless told to skip
// them. The default mask is every layer but "Ignore Raycast"; a mask that names that layer
// sees it. A query that starts inside a collider does not hit that collider. Closest-hit casts
// walk the broadphase nearest first and stop at the first hit: a long cast across a level
// costs about what a short one does.
#pragma once

#include <array>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/LayerMask.h"

namespace engine {

class Collider;
class Rigidbody;
class CharacterController;
namespace physics_detail {
struct Impl;
}

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

enum class QueryTriggers {
    Collide,  // trigger colliders are hit like solid ones
    Ignore,   // trigger colliders are passed through
};

// The closest thing a cast met. The references read empty once what they name is removed.
struct RaycastHit {
    Ref<Collider> collider;
    Ref<SceneObject> object;   // the collider's object
    Vec3 point{0, 0, 0};       // world space
    Vec3 normal{0, 0, 0};      // surface normal at the point, facing the cast
    float distance = 0;        // along the cast, metres
    explicit operator bool() const { return bool(collider); }
};

class PhysicsWorld final : public Service {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    World& world() const { return world_; }

    // ---- layers ----
    int layer(std::string_view name) const { return world_.project().layerIndex(name); }
    LayerMask mask(std::initializer_list<std::string_view> names) const;
    LayerMask defaultRaycastLayers() const { return defaultMask_; }
    bool layersCollide(int a, int b) const;
    void setLayerCollision(int a, int b, bool collide);

    // ---- collider pairs ----
    // The two colliders pass through each other (casts still see both).
    void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool isIgnoringCollision(const Collider& a, const Collider& b) const;

    // ---- queries ----
    bool raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kInfinity);
    bool raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                 QueryTriggers triggers = QueryTriggers::Collide);
    // Every collider the ray crosses, nearest first.
    std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                                       QueryTriggers triggers = QueryTriggers::Collide);
    // A sphere of `radius` swept from `origin`; colliders it overlaps at the start are not hit.
    bool sphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                    float maxDistance = kInfinity);
    bool sphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float maxDistance,
                    LayerMask mask, QueryTriggers triggers = QueryTriggers::Collide);
    // False when a sphere cast with these values cannot meet any collider of an object tagged
    // `tag` (judged from the colliders' bounds; true means it may): a cast whose hit matters
    // only on such objects can be left out. Takes up changes as a cast does.
    bool sphereCastMayMeetTag(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                              std::string_view tag);
    // Colliders touching or inside the sphere, in the order they joined the world.
    std::vector<Collider*> overlapSphere(const Vec3& center, float radius, LayerMask mask,
                                         QueryTriggers triggers = QueryTriggers::Collide);

    Vec3 gravity() const;
    void setGravity(const Vec3& g);

    // Takes up transform and field changes now rather than at the next physics step.
    void syncTransforms();

    struct Stats {
        int colliders = 0;        // in the world
        int bodies = 0;           // Bullet objects
    };
    Stats stats() const;

    // ---- service ----
    void fixedStep(float seconds) override;
    void sceneLoaded() override;

    // ---- for the components ----
    void attach(Collider& c);
    void detach(Collider& c);
    void attach(Rigidbody& rb);
    void detach(Rigidbody& rb);
    uint32_t moveController(CharacterController& cc, const Vec3& motion);
    bool isSleeping(const Rigidbody& rb) const;
    void wakeUp(Rigidbody& rb);

private:
    void readSettings();

    World& world_;
    std::unique_ptr<physics_detail::Impl> impl_;
    std::array<uint32_t, 32> matrix_{};  // bit b of row a: layers a and b collide
    LayerMask defaultMask_ = LayerMask::everything();
};

// The world's physics service, or null when the world has none.
inline PhysicsWorld* physics(World& w) { return w.service<PhysicsWorld>(); }

}  // namespace engine
