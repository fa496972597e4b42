// Collider shapes: their scaled parameters, their Bullet shapes, bounds and triangles.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

namespace {

// Compares magnitudes, so a mirrored axis counts by its size: maxAbs(-3, 2) gives 3.
float maxAbs(float a, float b) { return std::max(std::abs(a), std::abs(b)); }

Vec3 absVec(const Vec3& v) { return Vec3(std::abs(v.x), std::abs(v.y), std::abs(v.z)); }

// Guards the code that indexes p.heights: the grid must be square and complete, so resolution 3
// needs exactly 9 samples. Requiring at least 2 per side also keeps the later divisions by n - 1
// away from zero. A null or mismatched grid gives false, and callers then treat the terrain as
// flat.
bool terrainHasSamples(const ShapeParams& p) {
    return p.resolution >= 2 && p.heights && p.heights->size() == size_t(p.resolution) * size_t(p.resolution);
}

}  // namespace

// ---- scaled parameters ----

ShapeParams BoxCollider::shape() const {
    const Vec3 s = object().transform().lossyScale();
    ShapeParams p;
    p.kind = ColliderShape::Box;
    // The centre keeps the sign of the scale, so a mirrored object mirrors its offset, while the
    // extents below are made positive.
    p.center = center * s;
    // With size 2 and scale -3 on an axis, the product -6 becomes 6 and the half extent 3.
    p.halfExtents = absVec(size * s) * 0.5f;
    return p;
}

ShapeParams SphereCollider::shape() const {
    const Vec3 s = object().transform().lossyScale();
    ShapeParams p;
    p.kind = ColliderShape::Sphere;
    p.center = center * s;
    // A sphere can't be stretched, so the largest axis scale wins: radius 0.5 under scale (1, 2,
    // -3) becomes 1.5.
    p.radius = std::abs(radius) * std::max(std::abs(s.x), maxAbs(s.y, s.z));
    return p;
}

ShapeParams CapsuleCollider::shape() const {
    const Vec3 s = object().transform().lossyScale();
    ShapeParams p;
    p.kind = ColliderShape::Capsule;
    p.center = center * s;
    p.axis = direction;
    const int a = int(direction);
    // Only the two axes across the capsule widen it. For direction Y, a is 1 and these are z and
    // x; the scale along the axis goes into the height instead.
    p.radius = std::abs(radius) * maxAbs(s[(a + 1) % 3], s[(a + 2) % 3]);
    p.height = std::abs(height * s[a]);
    return p;
}

ShapeParams TerrainCollider::shape() const {
    const Vec3 s = object().transform().lossyScale();
    ShapeParams p;
    p.kind = ColliderShape::Terrain;
    p.halfExtents = absVec(size * s) * 0.5f;
    p.resolution = resolution;
    // Borrowed, not copied: the params must not outlive this collider or be kept across a change
    // to its heights.
    p.heights = &heights;
    return p;
}

float TerrainCollider::sampleHeight(const Vec3& worldPoint) const {
    const ShapeParams p = shape();
    const Transform& t = object().transform();
    // Undoes position and rotation but not scale, because the extents in p already contain the
    // scale.
    const Vec3 local = glm::inverse(t.rotation()) * (worldPoint - t.position());
    if (!terrainHasSamples(p)) return t.position().y;
    const float w = p.halfExtents.x * 2, l = p.halfExtents.z * 2;
    if (w <= 0 || l <= 0) return t.position().y;
    const int n = p.resolution;
    // Turns the position into grid units and clamps it, so points beyond the terrain read its
    // nearest edge. With n = 5, a point at a quarter of the width gives fx = 1.
    const float fx = std::clamp(local.x / w, 0.0f, 1.0f) * float(n - 1);
    const float fz = std::clamp(local.z / l, 0.0f, 1.0f) * float(n - 1);
    // The cell needs a neighbour at x0 + 1. On the far edge with n = 3, fx is 2, x0 is held at 1
    // and tx becomes 1, which reads the last sample without running past it.
    const int x0 = std::min(int(fx), n - 2), z0 = std::min(int(fz), n - 2);
    const float tx = fx - float(x0), tz = fz - float(z0);
    // Samples are stored row by row along x, and are fractions of the full scaled height, hence
    // the doubling of the half extent.
    auto h = [&](int x, int z) { return (*p.heights)[size_t(z) * size_t(n) + size_t(x)] * p.halfExtents.y * 2; };
    const float y = (h(x0, z0) * (1 - tx) + h(x0 + 1, z0) * tx) * (1 - tz) + (h(x0, z0 + 1) * (1 - tx) + h(x0 + 1, z0 + 1) * tx) * tz;
    return t.transformPoint(Vec3(local.x, y / std::max(1e-6f, std::abs(t.lossyScale().y)), local.z)).y;
}

ShapeParams CharacterController::shape() const {
    const Vec3 s = object().transform().lossyScale();
    ShapeParams p;
    p.kind = ColliderShape::Controller;
    p.center = center * s;
    // The controller stands along y, so only the x and z scales affect its radius.
    p.radius = std::abs(radius) * maxAbs(s.x, s.z);
    p.height = std::abs(height * s.y);
    return p;
}

// ---- triangles and bounds ----

namespace {

// The shape's triangles in its own frame (the object's frame without the centre offset for
// boxes, spheres and capsules; the terrain's corner frame for terrain).
void shapeTriangles(const ShapeParams& p, std::vector<Vec3>& v, std::vector<int>& idx) {
    // The lists may already hold other shapes, so the local corner numbers in quad are shifted by
    // the vertices present on entry.
    const int base = int(v.size());
    auto quad = [&](int a, int b, int c, int d) {
        idx.insert(idx.end(), {base + a, base + b, base + c, base + a, base + c, base + d});
    };
    switch (p.kind) {
    case ColliderShape::Box: {
        const Vec3 h = p.halfExtents;
        // The bits of i pick the signs of x, y and z: corner 5 is (+x, -y, +z). The face lists
        // below depend on this numbering.
        for (int i = 0; i < 8; ++i)
            v.push_back(p.center + Vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z));
        // Outward winding, counter-clockwise seen from outside.
        quad(0, 4, 6, 2);  // -x
        quad(1, 3, 7, 5);  // +x
        quad(0, 1, 5, 4);  // -y
        quad(2, 6, 7, 3);  // +y
        quad(0, 2, 3, 1);  // -z
        quad(4, 5, 7, 6);  // +z
        break;
    }
    case ColliderShape::Sphere:
    case ColliderShape::Capsule:
    case ColliderShape::Controller: {
        // A coarse latitude-longitude hull: good enough for a navigation obstacle.
        const int seg = 8, rings = 4;
        const int a = p.kind == ColliderShape::Capsule ? int(p.axis) : 1;
        // Half the length of the straight part, since height includes both caps: height 2 and
        // radius 0.5 give 0.5. A height shorter than the two caps gives 0, which leaves a sphere.
        const float half = p.kind == ColliderShape::Sphere ? 0 : std::max(0.0f, p.height * 0.5f - p.radius);
        auto axisVec = [&](float along, float c, float s) {
            Vec3 r(0);
            r[a] = along;
            r[(a + 1) % 3] = c;
            r[(a + 2) % 3] = s;
            return p.center + r;
        };
        for (int ring = 0; ring <= rings * 2 + 1; ++ring) {
            // Two hemispheres: rings 0..rings at the top cap, rings+1..2*rings+1 at the bottom.
            const bool top = ring <= rings;
            // The equator is emitted twice: rings 4 and 5 both get k = 4, one shifted up by half
            // and one down. The band between them is the cylinder wall, and it has no height for a
            // sphere.
            const int k = top ? ring : ring - 1;
            const float phi = float(k) / float(rings * 2) * 3.14159265f;  // 0 at the top pole
            const float along = std::cos(phi) * p.radius + (top ? half : -half);
            const float rr = std::sin(phi) * p.radius;
            for (int s = 0; s < seg; ++s) {
                const float th = float(s) / float(seg) * 6.2831853f;
                v.push_back(axisVec(along, rr * std::cos(th), rr * std::sin(th)));
            }
        }
        // Each ring holds seg vertices, poles included, so vertex s of ring r sits at r * seg + s.
        // The eight vertices of a pole fall together, which makes some triangles there have no
        // area.
        const int rows = rings * 2 + 2;
        for (int r = 0; r + 1 < rows; ++r)
            for (int s = 0; s < seg; ++s) {
                // Wraps the last segment back to the first vertex of its ring, closing the hull.
                const int s1 = (s + 1) % seg;
                quad(r * seg + s, (r + 1) * seg + s, (r + 1) * seg + s1, r * seg + s1);
            }
        break;
    }
    case ColliderShape::Terrain: {
        const float w = p.halfExtents.x * 2, l = p.halfExtents.z * 2;
        if (!terrainHasSamples(p)) {
            v.insert(v.end(), {Vec3(0, 0, 0), Vec3(w, 0, 0), Vec3(w, 0, l), Vec3(0, 0, l)});
            quad(0, 3, 2, 1);  // facing up
            break;
        }
        const int n = p.resolution;
        // Vertices go out with x running fastest, the same order as the samples, so the quads
        // below can use z * n + x.
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x)
                v.push_back(Vec3(w * float(x) / float(n - 1), (*p.heights)[size_t(z * n + x)] * p.halfExtents.y * 2,
                                 l * float(z) / float(n - 1)));
        for (int z = 0; z + 1 < n; ++z)
            for (int x = 0; x + 1 < n; ++x) quad(z * n + x, (z + 1) * n + x, (z + 1) * n + x + 1, z * n + x + 1);
        break;
    }
    }
}

}  // namespace

void appendColliderTriangles(const Collider& c, std::vector<Vec3>& vertices, std::vector<int>& indices) {
    const ShapeParams p = c.shape();
    // Only vertices from here on belong to this collider; those appended earlier are already
    // placed and must not be transformed again.
    const size_t first = vertices.size();
    shapeTriangles(p, vertices, indices);
    const Transform& t = c.object().transform();
    const Vec3 pos = t.position();
    // The controller stays upright whatever its object's rotation.
    const Quat rot = p.kind == ColliderShape::Controller ? Quat(1, 0, 0, 0) : t.rotation();
    for (size_t i = first; i < vertices.size(); ++i) vertices[i] = pos + rot * vertices[i];
}

// Builds the triangles anew on each call and takes the extremes of their world positions, so the
// box follows the object's current transform and scale.
Bounds Collider::bounds() const {
    std::vector<Vec3> v;
    std::vector<int> idx;
    appendColliderTriangles(*this, v, idx);
    Bounds b;
    if (v.empty()) {
        b.min = b.max = object().transform().position();
        return b;
    }
    b.min = b.max = v[0];
    for (const Vec3& x : v) {
        b.min = glm::min(b.min, x);
        b.max = glm::max(b.max, x);
    }
    return b;
}

namespace physics_detail {

float shapeVolume(const ShapeParams& p) {
    constexpr float pi = 3.14159265f;
    switch (p.kind) {
    // The factor 8 comes from doubling three half extents: (1, 2, 3) gives 2 * 4 * 6 = 48.
    case ColliderShape::Box: return 8 * p.halfExtents.x * p.halfExtents.y * p.halfExtents.z;
    case ColliderShape::Sphere: return 4.0f / 3.0f * pi * p.radius * p.radius * p.radius;
    case ColliderShape::Capsule:
    case ColliderShape::Controller:
        // Two caps make one full sphere, and the cylinder adds what height is left between them,
        // or nothing when the height is under two radii.
        return 4.0f / 3.0f * pi * p.radius * p.radius * p.radius + pi * p.radius * p.radius * std::max(0.0f, p.height - 2 * p.radius);
    case ColliderShape::Terrain: return 8 * p.halfExtents.x * p.halfExtents.y * p.halfExtents.z;
    }
    return 0;
}

// The store owns the new shape, and the returned pointer is borrowed from it. The caller places
// the shape using local. For sampled terrain, heightData must outlive the shape and keep its
// storage, because Bullet reads the samples in place.
btCollisionShape* makeShape(const ShapeParams& p, std::vector<std::unique_ptr<btCollisionShape>>& store,
                            std::vector<btScalar>& heightData, btTransform& local) {
    constexpr float kMin = 1e-3f;  // Bullet dislikes shapes of no size
    local.setIdentity();
    local.setOrigin(bt(p.center));
    btCollisionShape* s = nullptr;
    switch (p.kind) {
    case ColliderShape::Box:
        s = new btBoxShape(bt(glm::max(p.halfExtents, Vec3(kMin))));
        break;
    case ColliderShape::Sphere:
        s = new btSphereShape(std::max(p.radius, kMin));
        break;
    case ColliderShape::Capsule:
    case ColliderShape::Controller: {
        const float r = std::max(p.radius, kMin);
        // Bullet's capsule height leaves out the caps: radius 0.5 and height 2 give a cylinder of
        // 1.
        const float cyl = std::max(0.0f, p.height - 2 * r);
        if (p.kind == ColliderShape::Capsule && p.axis == Axis::X) s = new btCapsuleShapeX(r, cyl);
        else if (p.kind == ColliderShape::Capsule && p.axis == Axis::Z) s = new btCapsuleShapeZ(r, cyl);
        else s = new btCapsuleShape(r, cyl);
        break;
    }
    case ColliderShape::Terrain: {
        const Vec3 h = glm::max(p.halfExtents, Vec3(kMin));
        if (!terrainHasSamples(p)) {
            // Flat ground: a slab 1 m thick under the surface, so nothing slips through it.
            s = new btBoxShape(btVector3(h.x, 0.5f, h.z));
            // A Bullet box is centred on its origin, while terrain starts at its corner. The shift
            // by half the width and length aligns them, and -0.5 puts the top face at height 0.
            local.setOrigin(btVector3(h.x, -0.5f, h.z));
            break;
        }
        const int n = p.resolution;
        heightData.resize(size_t(n) * size_t(n));
        float lo = 1e30f, hi = -1e30f;
        for (size_t i = 0; i < heightData.size(); ++i) {
            heightData[i] = (*p.heights)[i] * h.y * 2;
            lo = std::min(lo, heightData[i]);
            hi = std::max(hi, heightData[i]);
        }
        // Level ground has no height range, so it is given a small one.
        if (hi - lo < kMin) hi = lo + kMin;
        auto* hf = new btHeightfieldTerrainShape(n, n, heightData.data(), lo, hi, 1, false);
        // Bullet spaces the samples one unit apart, so each cell is stretched to its real size:
        // width 8 with 5 samples gives 4 cells of 2. The y factor stays 1 because the heights are
        // already scaled.
        hf->setLocalScaling(btVector3(h.x * 2 / float(n - 1), 1, h.z * 2 / float(n - 1)));
        s = hf;
        // Bullet centres a height field on its bounds.
        local.setOrigin(btVector3(h.x, (lo + hi) * 0.5f, h.z));
        break;
    }
    }
    store.emplace_back(s);
    return s;
}

}  // namespace physics_detail
}  // namespace engine
