#include <gtest/gtest.h>

#include <string>

#include "engine/gfx/Meshes.h"
#include "engine/gfx/Primitives.h"

using namespace engine;

namespace {

// Every built shape is a closed-looking, outward-facing mesh that fills the 1 m cube it
// replaces a box in (the tree's branches aside), or the two units tall box of the cylinder it
// stands in for, with its bounds as told.
TEST(GfxMeshes, EveryShapeFillsItsCubeAndFacesOutwards) {
    for (int i = 1; i < kMeshCount; ++i) {
        const Mesh mesh = Mesh(i);
        SCOPED_TRACE(std::string(meshName(mesh)));
        const MeshData& m = meshData(mesh);
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        Vec3 hi(0);
        for (const auto& v : m.vertices) {
            hi = glm::max(hi, glm::abs(v.position));
            EXPECT_NEAR(glm::length(v.normal), 1, 1e-3);
        }
        EXPECT_EQ(hi, meshHalfExtents(mesh));
        if (mesh == Mesh::Tree) {
            EXPECT_GT(std::max(hi.x, hi.z), 1.5f) << "the branches reach out beyond the trunk";
            EXPECT_LE(hi.y, 0.51f + 0.5f) << "and not far above its top";
        } else {
            const Vec3 box = meshIsTall(mesh) ? Vec3(0.5f, 1, 0.5f) : Vec3(0.5f);
            for (int k = 0; k < 3; ++k) {
                EXPECT_LE(hi[k], box[k] + 1e-3f) << "axis " << k << " leaves the box";
                EXPECT_GE(hi[k], box[k] * 0.4f) << "axis " << k << " does not fill the box";
            }
        }
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            const auto& a = m.vertices[m.indices[t]];
            const auto& b = m.vertices[m.indices[t + 1]];
            const auto& c = m.vertices[m.indices[t + 2]];
            const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
            if (glm::length(face) < 1e-9f) continue;
            ASSERT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0) << "triangle " << t / 3;
        }
        EXPECT_LT(m.vertices.size(), 20000u) << "too heavy for a phone";
    }
    EXPECT_TRUE(meshData(Mesh::None).indices.empty());
}

// A flat shape keeps its thin side thin whichever way its object is thin; a fence is drawn
// as one bay every 2 m of its length.
TEST(GfxMeshes, PlacementsTurnFlatShapesAndRepeatFences) {
    std::vector<Mat4> out;
    struct Case {
        Mesh mesh;
        Vec3 scale;
        size_t copies;
        bool turned;
    } cases[] = {
        {Mesh::Door, {1.2f, 2.0f, 0.06f}, 1, false},
        {Mesh::Door, {0.08f, 2.15f, 1.4f}, 1, true},
        {Mesh::Gear, {0.1f, 0.08f, 0.3f}, 1, false},
        {Mesh::Fence, {40, 1.2f, 0.15f}, 20, false},
        {Mesh::Fence, {0.15f, 1.2f, 36}, 18, true},
        {Mesh::Fence, {0.5f, 1.2f, 0.15f}, 1, false},
        {Mesh::Crops, {0.62f, 2.2f, 1.95f}, 2, true},
        {Mesh::Crops, {9, 0.7f, 0.6f}, 9, false},
        {Mesh::Grate, {0.1f, 2.4f, 3.6f}, 1, true},
        {Mesh::Barrel, {0.7f, 0.5f, 0.7f}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(meshName(c.mesh)) + " " + std::to_string(c.scale.x));
        out.clear();
        const Mat4 model = glm::translate(Mat4(1), Vec3(3, 0, 7)) * glm::scale(Mat4(1), c.scale);
        meshPlacements(c.mesh, model, out);
        ASSERT_EQ(out.size(), c.copies);
        // A turned shape's own Z (its thickness) runs along the object's X.
        EXPECT_NEAR(glm::length(Vec3(out[0][2])), c.turned ? c.scale.x : c.scale.z, 1e-4) << "thickness";
        EXPECT_EQ(std::abs(out[0][0].z) > 0.5f * glm::length(Vec3(out[0][0])), c.turned);
        // The copies cover the object's length end to end.
        Vec3 lo(1e9f), hi(-1e9f);
        for (const Mat4& m : out) {
            const Vec3 a = Vec3(m * Vec4(-0.5f, 0, 0, 1)), b = Vec3(m * Vec4(0.5f, 0, 0, 1));
            lo = glm::min(lo, glm::min(a, b));
            hi = glm::max(hi, glm::max(a, b));
        }
        EXPECT_NEAR(glm::length(hi - lo), c.turned ? c.scale.z : c.scale.x, 1e-3);
    }
}

}  // namespace
