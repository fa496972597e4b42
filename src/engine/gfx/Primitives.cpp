/*
 * Builds the vertex and index lists of the primitives and gives their bounds as constants.
 * makePrimitiveMesh picks a recipe for each shape and feeds one Builder, whose flat faces, lathed
 * surfaces and discs append to the same mesh and all end in tri, which settles the winding from
 * the normals. A recipe therefore needs correct normals but no careful corner order. The bounds
 * are worked out by hand from the same sizes, so a changed size has to be changed in both bounds
 * functions as well.
 */
#include "engine/gfx/Primitives.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

struct Builder {
    MeshData m;
    // The normal must not be zero, as normalizing it would give NaN. The returned index stays
    // valid because vertices are only appended.
    uint32_t add(Vec3 p, Vec3 n) {
        m.vertices.push_back({p, glm::normalize(n)});
        return uint32_t(m.vertices.size() - 1);
    }
    // Adds a triangle, turned so that it faces the way its vertex normals do.
    void tri(uint32_t a, uint32_t b, uint32_t c) {
        const auto& v = m.vertices;
        const Vec3 face = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
        // A negative dot product means the corner order faces against the normals; swapping two
        // corners reverses it.
        if (glm::dot(face, v[a].normal + v[b].normal + v[c].normal) < 0) std::swap(b, c);
        m.indices.insert(m.indices.end(), {a, b, c});
    }
    void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        tri(a, b, c);
        tri(a, c, d);
    }
    // A flat rectangle: centre, two half-extent axes, normal.
    void face(Vec3 centre, Vec3 u, Vec3 v, Vec3 n) {
        // The corners go round the rectangle, so quad can split it along a-c. As u and v are half
        // extents, the sides are 2u and 2v long.
        const uint32_t a = add(centre - u - v, n), b = add(centre + u - v, n), c = add(centre + u + v, n), d = add(centre - u + v, n);
        quad(a, b, c, d);
    }
    // A ring-and-segment surface of revolution around Y: profile (radius, y, normal r, normal y).
    void lathe(const std::vector<Vec4>& profile, int segments) {
        const uint32_t start = uint32_t(m.vertices.size());
        for (const Vec4& p : profile)
            for (int s = 0; s <= segments; ++s) {
                // The last column (s == segments) repeats the first one's place after a full turn,
                // so a row holds segments + 1 vertices and needs no wrap-around in the indices.
                const float a = 2 * kPi * float(s) / float(segments);
                const float cx = std::cos(a), sz = std::sin(a);
                Vec3 n(p.z * cx, p.w, p.z * sz);
                // An entry without a usable normal gets straight up or down, which keeps NaN out
                // of add.
                if (glm::length(n) < 1e-6f) n = Vec3(0, p.w >= 0 ? 1 : -1, 0);
                add(Vec3(p.x * cx, p.y, p.x * sz), n);
            }
        const uint32_t row = uint32_t(segments + 1);
        for (uint32_t r = 0; r + 1 < profile.size(); ++r)
            for (uint32_t s = 0; s < uint32_t(segments); ++s) {
                // a and b lie on one row, c and d above them on the next entry's row. At a
                // sphere's south pole a and b coincide and only a, c, d is added; at the north
                // pole c and d do, leaving a, b, c.
                const uint32_t a = start + r * row + s, b = a + 1, c = a + row + 1, d = a + row;
                const auto& v = m.vertices;
                // Skip the degenerate triangles at the poles.
                if (glm::length(v[a].position - v[b].position) > 1e-6f) tri(a, b, c);
                if (glm::length(v[c].position - v[d].position) > 1e-6f) tri(a, c, d);
            }
    }
    void disc(float y, float radius, int segments, float ny) {
        const uint32_t centre = add(Vec3(0, y, 0), Vec3(0, ny, 0));
        const uint32_t first = uint32_t(m.vertices.size());
        for (int s = 0; s <= segments; ++s) {
            const float a = 2 * kPi * float(s) / float(segments);
            add(Vec3(radius * std::cos(a), y, radius * std::sin(a)), Vec3(0, ny, 0));
        }
        // For ny = 1 this order faces down and tri swaps it; for ny = -1 it is already right.
        for (int s = 0; s < segments; ++s) tri(centre, first + uint32_t(s), first + uint32_t(s) + 1);
    }
};

// On a unit circle the offset from the centre is also the normal, so r and y serve as both. Gives
// rings + 1 entries.
std::vector<Vec4> hemisphere(float radius, float centreY, bool top, int rings) {
    std::vector<Vec4> p;
    for (int i = 0; i <= rings; ++i) {
        // From the equator to the pole.
        const float a = 0.5f * kPi * float(i) / float(rings);
        const float r = std::cos(a), y = std::sin(a) * (top ? 1.0f : -1.0f);
        p.push_back(Vec4(radius * r, centreY + radius * y, r, y));
    }
    return p;
}

}  // namespace

MeshData makePrimitiveMesh(Primitive p, int segments) {
    Builder b;
    switch (p) {
    case Primitive::Box:
        for (int axis = 0; axis < 3; ++axis)
            for (float sign : {-1.0f, 1.0f}) {
                // With axis 0 and sign 1, n is (1, 0, 0), u is (0, 0.5, 0) and v is (0, 0, 0.5).
                // Faces share no vertices, so the edges stay hard.
                Vec3 n(0), u(0), v(0);
                n[axis] = sign;
                u[(axis + 1) % 3] = 0.5f;
                v[(axis + 2) % 3] = 0.5f;
                b.face(n * 0.5f, u, v, n);
            }
        break;
    case Primitive::Sphere: {
        std::vector<Vec4> profile;
        const int rings = 16;
        for (int i = 0; i <= rings; ++i) {
            const float a = kPi * float(i) / float(rings) - 0.5f * kPi;  // south pole to north pole
            profile.push_back(Vec4(0.5f * std::cos(a), 0.5f * std::sin(a), std::cos(a), std::sin(a)));
        }
        b.lathe(profile, segments);
        break;
    }
    case Primitive::Cylinder:
        b.lathe({Vec4(0.5f, -1, 1, 0), Vec4(0.5f, 1, 1, 0)}, segments);
        // The caps have rim vertices of their own: the wall's normals point sideways, the caps'
        // along Y.
        b.disc(1, 0.5f, segments, 1);
        b.disc(-1, 0.5f, segments, -1);
        break;
    case Primitive::Capsule: {
        std::vector<Vec4> profile = hemisphere(0.5f, -0.5f, false, 8);
        // The lathe joins neighbouring entries, so the lower half must run from pole to equator
        // before the upper half follows. The step between the two equators, from y = -0.5 to 0.5,
        // becomes the straight wall.
        std::reverse(profile.begin(), profile.end());
        for (const Vec4& v : hemisphere(0.5f, 0.5f, true, 8)) profile.push_back(v);
        b.lathe(profile, segments);
        break;
    }
    case Primitive::Plane:
        b.face(Vec3(0), Vec3(5, 0, 0), Vec3(0, 0, 5), Vec3(0, 1, 0));
        break;
    case Primitive::Quad:
        b.face(Vec3(0), Vec3(0.5f, 0, 0), Vec3(0, 0.5f, 0), Vec3(0, 0, -1));
        break;
    }
    // A member is not moved implicitly on return; without the move both vectors would be copied.
    return std::move(b.m);
}

// Corner distances rounded up so that the sphere still holds the shape: the cylinder's sqrt(0.25 +
// 1) = 1.11803 becomes 1.1181.
float primitiveBoundingRadius(Primitive p) {
    switch (p) {
    case Primitive::Box: return 0.8661f;
    case Primitive::Sphere: return 0.5f;
    case Primitive::Cylinder: return 1.1181f;
    case Primitive::Capsule: return 1.0f;
    case Primitive::Plane: return 7.0711f;
    case Primitive::Quad: return 0.7072f;
    }
    return 1;
}

Vec3 primitiveHalfExtents(Primitive p) {
    switch (p) {
    case Primitive::Box: return Vec3(0.5f);
    case Primitive::Sphere: return Vec3(0.5f);
    case Primitive::Cylinder:
    case Primitive::Capsule: return Vec3(0.5f, 1, 0.5f);
    case Primitive::Plane: return Vec3(5, 0, 5);
    case Primitive::Quad: return Vec3(0.5f, 0.5f, 0);
    }
    return Vec3(1);
}

}  // namespace engine
