// Colliders: the shapes of the physics world. A collider is in the world while it is enabled
// and its object is active in the hierarchy; disabling it or deactivating the object takes it
// out, removing the object cleans it up. A collider on an object with a Rigidbody moves with
// the body; any other collider is static and follows its object's transform at each physics
// step. Trigger colliders block nothing and report overlaps instead.
//
// Sizes are in the object's local units: the object's scale applies (a box of size 1 on an
// object scaled (60, 1, 60) is a 60 m x 1 m x 60 m slab).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;
namespace physics_detail {
struct ColliderEntry;
struct Impl;
}

enum class ColliderShape { Box, Sphere, Capsule, Terrain, Controller };
enum class Axis { X = 0, Y = 1, Z = 2 };

// A collider's shape with the object's scale applied, relative to the object's origin and
// rotation (for terrain: its corner).
struct ShapeParams {
    ColliderShape kind = ColliderShape::Box;
    Vec3 center{0, 0, 0};       // offset of the shape's middle in the object's frame, scaled
    Vec3 halfExtents{0, 0, 0};  // box; terrain: size / 2
    float radius = 0;           // sphere, capsule, controller
    float height = 0;           // capsule, controller: full height, caps included
    Axis axis = Axis::Y;        // capsule direction
    int resolution = 0;         // terrain: samples per side (0: flat)
    const std::vector<float>* heights = nullptr;  // terrain samples, row by row along z
    bool operator==(const ShapeParams&) const = default;
};

// Axis-aligned bounds in world space.
struct Bounds {
    Vec3 min{0, 0, 0};
    Vec3 max{0, 0, 0};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    bool contains(const Vec3& p) const {
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
    }
};

class Collider : public Component {
public:
    bool isTrigger = false;  // a volume: reports enter/stay/exit, blocks nothing

    // The shape as physics builds it now (scale applied).
    virtual ShapeParams shape() const = 0;
    // The enabled Rigidbody of this object, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // World-space bounds of the shape.
    Bounds bounds() const;
    // True while the collider takes part in the physics world.
    bool inWorld() const { return entry_ != nullptr; }

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    friend struct physics_detail::Impl;
    physics_detail::ColliderEntry* entry_ = nullptr;
    uint32_t physicsId_ = 0;  // stable for the collider's life in one world: orders events
};

class BoxCollider final : public Collider {
public:
    Vec3 size{1, 1, 1};    // edge lengths, local units
    Vec3 center{0, 0, 0};  // middle of the box in the object's frame
    ShapeParams shape() const override;
};

class SphereCollider final : public Collider {
public:
    float radius = 0.5f;   // local units; the largest scale axis applies
    Vec3 center{0, 0, 0};
    ShapeParams shape() const override;
};

class CapsuleCollider final : public Collider {
public:
    float radius = 0.5f;        // local units
    float height = 2;           // full length along `direction`, caps included
    Axis direction = Axis::Y;   // the capsule's long axis in the object's frame
    Vec3 center{0, 0, 0};
    ShapeParams shape() const override;
};

// Ground: a height field of `resolution` x `resolution` samples over `size.x` x `size.z` metres
// starting at the object's origin, each sample a fraction 0..1 of `size.y`; with no samples a
// flat ground at the object's height (a slab 1 m thick below it).
class TerrainCollider final : public Collider {
public:
    Vec3 size{100, 10, 100};     // metres: x extent, full height, z extent
    int resolution = 0;          // samples per side, at least 2 when heights are given
    std::vector<float> heights;  // resolution * resolution values, rows along z, columns along x
    ShapeParams shape() const override;
    // Height of the ground at world (x, z), in world metres; the object's height outside.
    float sampleHeight(const Vec3& worldPoint) const;
};

// Triangles of a collider's surface in world space (boxes: 12; spheres and capsules coarse;
// terrain: its grid), appended to `vertices` and `indices` (three per triangle).
void appendColliderTriangles(const Collider& c, std::vector<Vec3>& vertices, std::vector<int>& indices);

}  // namespace engine
