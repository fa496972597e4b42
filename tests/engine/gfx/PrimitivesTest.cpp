/*
 * Builds each primitive's mesh and checks it against a table of expected bounds: size, unit
 * normals, bounding radius and triangle winding. The parameterized test runs once per table row,
 * and a separate test pins down which way the quad faces.
 */
#include <gtest/gtest.h>

#include "engine/gfx/Primitives.h"

using namespace engine;

namespace {

struct Shape {
    Primitive primitive;
    Vec3 min, max;  // expected bounds at scale 1
};

class GfxPrimitiveMeshTest : public ::testing::TestWithParam<Shape> {};

TEST_P(GfxPrimitiveMeshTest, HasItsSizeAndFacesOutwards) {
    const Shape s = GetParam();
    const MeshData m = makePrimitiveMesh(s.primitive);
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    // Starts inside out, so the first vertex replaces both corners.
    Vec3 lo(1e9f), hi(-1e9f);
    for (const auto& v : m.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
        EXPECT_NEAR(glm::length(v.normal), 1, 1e-4);
        // The radius is measured from the mesh's origin and must reach the farthest vertex: for
        // the box, a corner at about 0.866, not the 0.5 of a face.
        EXPECT_LE(glm::length(v.position), primitiveBoundingRadius(s.primitive) + 1e-4f);
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(lo[i], s.min[i], 1e-3) << "axis " << i;
        EXPECT_NEAR(hi[i], s.max[i], 1e-3) << "axis " << i;
    }
    // Every triangle's winding agrees with its normals (front faces are what is drawn).
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const auto& a = m.vertices[m.indices[i]];
        const auto& b = m.vertices[m.indices[i + 1]];
        const auto& c = m.vertices[m.indices[i + 2]];
        const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // A triangle without area has a zero cross product and so no facing to compare below.
        ASSERT_GT(glm::length(face), 0) << "degenerate triangle " << i / 3;
        EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0) << "triangle " << i / 3;
    }
}

// Cylinder and capsule are two units tall, and the plane is ten units wide. Plane and quad have no
// thickness, so their min and max agree on one axis.
INSTANTIATE_TEST_SUITE_P(All, GfxPrimitiveMeshTest,
                         ::testing::Values(Shape{Primitive::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                                           Shape{Primitive::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                                           Shape{Primitive::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                                           Shape{Primitive::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                                           Shape{Primitive::Plane, {-5, 0, -5}, {5, 0, 5}},
                                           Shape{Primitive::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}}));

// A camera looking along +Z sees surfaces whose normals point back at it, towards -Z.
TEST(GfxPrimitiveMesh, QuadFacesACameraLookingAlongZ) {
    const MeshData m = makePrimitiveMesh(Primitive::Quad);
    for (const auto& v : m.vertices) EXPECT_EQ(v.normal, Vec3(0, 0, -1));
}

}  // namespace
