// Ray and sphere casts: hit, miss, closest, layer masks, triggers and the "Ignore Raycast"
// rule.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

using namespace phystest;

namespace {

// The cast course, seen from above (x to the right, z forward), every box 1 m tall around y = 1:
//   lane x = 0:  Trigger (Default, trigger) at z = 3, Wall (layer Wall) at z = 6
//   lane x = 4:  Hidden (Ignore Raycast, trigger) at z = 3, Back (Default) at z = 6
//   lane x = 8:  GapLeft (x 7.0..7.4) and GapRight (x 8.6..9.0) at z = 4, Stop at z = 9
//   Ball: a sphere of radius 1 at (-4, 1, 5)
struct Course {
    // The arguments after the size are the layer and the trigger flag. Boxes are 1 m deep, so a
    // ray along z meets them 0.5 before their centre: Wall at 6 is hit at 5.5. No step is taken
    // here, and the tests cast right away, so colliders must be visible to queries as soon as they
    // are added.
    Course() {
        f.box("Trigger", Vec3(0, 1, 3), Vec3(1, 1, 1), 0, true);
        f.box("Wall", Vec3(0, 1, 6), Vec3(1, 1, 1), 10);
        f.box("Hidden", Vec3(4, 1, 3), Vec3(1, 1, 1), 2, true);
        f.box("Back", Vec3(4, 1, 6), Vec3(1, 1, 1));
        f.box("GapLeft", Vec3(7.2f, 1, 4), Vec3(0.4f, 1, 1));
        f.box("GapRight", Vec3(8.8f, 1, 4), Vec3(0.4f, 1, 1));
        f.box("Stop", Vec3(8, 1, 9), Vec3(1, 1, 1));
        f.sphere("Ball", Vec3(-4, 1, 5), 1);
    }
    PhysicsFixture f;
};

// Chooses between raycast and sphereCast; a Ray row leaves its radius at 0, as it is not passed
// on.
enum class Kind { Ray, Sphere };

struct CastCase {
    const char* name;
    Kind kind;
    Vec3 origin;
    Vec3 direction;
    float radius;
    float maxDistance;
    std::vector<std::string_view> layers;  // empty: the default mask
    QueryTriggers triggers;
    const char* expect;    // object hit, "" for a miss
    float distance;        // expected distance when hit
};

// A sphere's distance is how far its centre travels, so its radius comes off: Wall at 5.5 - 0.3 =
// 5.2, and Stop at 8.5 - 0.2 = 8.3. The fat sphere passes 0.5 m beside the edge at z = 3.5 and
// touches it sqrt(0.36 - 0.25) = 0.332 earlier, at 3.168. Started at z = 3, the last sphere has
// 5.5 - 0.3 - 3 = 2.2 to go.
const CastCase kCases[] = {
    {"ray hits the trigger in front of the wall", Kind::Ray, {0, 1, 0}, {0, 0, 1}, 0, 20, {}, QueryTriggers::Collide, "Trigger", 2.5f},
    {"ray told to skip triggers hits the wall", Kind::Ray, {0, 1, 0}, {0, 0, 1}, 0, 20, {}, QueryTriggers::Ignore, "Wall", 5.5f},
    {"ray too short misses", Kind::Ray, {0, 1, 0}, {0, 0, 1}, 0, 2, {}, QueryTriggers::Collide, "", 0},
    {"mask without the wall's layer passes it", Kind::Ray, {0, 1, 0}, {0, 0, 1}, 0, 20, {"Default"}, QueryTriggers::Ignore, "", 0},
    {"mask of the wall's layer only sees the wall", Kind::Ray, {0, 1, 0}, {0, 0, 1}, 0, 20, {"Wall"}, QueryTriggers::Collide, "Wall", 5.5f},
    {"default mask passes an Ignore Raycast trigger", Kind::Ray, {4, 1, 0}, {0, 0, 1}, 0, 20, {}, QueryTriggers::Collide, "Back", 5.5f},
    {"a mask naming Ignore Raycast sees it", Kind::Ray, {4, 1, 0}, {0, 0, 1}, 0, 20, {"Default", "Ignore Raycast"}, QueryTriggers::Collide, "Hidden", 2.5f},
    {"ray from inside a box leaves it and hits the next", Kind::Ray, {4, 1, 3}, {0, 0, 1}, 0, 20, {"Default", "Ignore Raycast"}, QueryTriggers::Collide, "Back", 2.5f},
    {"ray hits a sphere on its surface", Kind::Ray, {-4, 1, 0}, {0, 0, 1}, 0, 20, {}, QueryTriggers::Collide, "Ball", 4},
    {"ray the other way misses everything", Kind::Ray, {0, 1, 0}, {0, 0, -1}, 0, 50, {}, QueryTriggers::Collide, "", 0},
    {"thin sphere passes through the gap", Kind::Sphere, {7.9f, 1, 0}, {0, 0, 1}, 0.2f, 20, {}, QueryTriggers::Collide, "Stop", 8.3f},
    // 0.5 m from GapLeft's edge, 0.7 m from GapRight's: a 0.6 m sphere meets the left edge.
    {"fat sphere catches on the gap's edge", Kind::Sphere, {7.9f, 1, 0}, {0, 0, 1}, 0.6f, 20, {}, QueryTriggers::Collide, "GapLeft", 3.168f},
    {"sphere skipping triggers reaches the wall", Kind::Sphere, {0, 1, 0}, {0, 0, 1}, 0.3f, 20, {}, QueryTriggers::Ignore, "Wall", 5.2f},
    {"sphere starting inside the trigger ignores it", Kind::Sphere, {0, 1, 3}, {0, 0, 1}, 0.3f, 20, {}, QueryTriggers::Collide, "Wall", 2.2f},
};

class Casts : public ::testing::TestWithParam<CastCase> {};

TEST_P(Casts, FindTheClosestHitOrNone) {
    const CastCase& c = GetParam();
    Course course;
    PhysicsWorld& p = course.f.physics;
    // The names are resolved through the project's layers and joined into one mask. A row without
    // names takes the default mask, which leaves out Ignore Raycast.
    const LayerMask mask = c.layers.empty() ? p.defaultRaycastLayers() : [&] {
        LayerMask m;
        for (auto n : c.layers) m = m | LayerMask::of(p.layer(n));
        return m;
    }();
    RaycastHit hit;
    const bool got = c.kind == Kind::Ray ? p.raycast(c.origin, c.direction, hit, c.maxDistance, mask, c.triggers)
                                         : p.sphereCast(c.origin, c.radius, c.direction, hit, c.maxDistance, mask, c.triggers);
    if (std::string(c.expect).empty()) {
        EXPECT_FALSE(got);
        // After a miss the hit itself must read as empty, not just the return value.
        EXPECT_FALSE(hit);
        return;
    }
    ASSERT_TRUE(got);
    ASSERT_TRUE(hit.object);
    EXPECT_EQ(hit.object->name(), c.expect);
    EXPECT_EQ(hit.collider->object().name(), c.expect);
    EXPECT_NEAR(hit.distance, c.distance, 0.02f);
    // The normal faces the cast.
    EXPECT_LT(glm::dot(hit.normal, c.direction), -0.5f);
    // Only for a ray does the distance lead to the contact point; for a sphere it leads to the
    // centre.
    if (c.kind == Kind::Ray) {
        EXPECT_NEAR(glm::length(hit.point - (c.origin + c.direction * c.distance)), 0, 0.02f);
    }
}

INSTANTIATE_TEST_SUITE_P(physics, Casts, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n = info.param.name;
    // Test names may hold only letters, digits and underscores, so the spaces and apostrophes of
    // the case names are replaced. The cast matters because isalnum is undefined for negative char
    // values.
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

TEST(physicsCasts, RaycastAllListsEveryColliderNearestFirst) {
    Course course;
    // The mask takes in all layers and triggers are not skipped, so the trigger does not hide the
    // wall behind it: both are listed.
    auto hits = course.f.physics.raycastAll(Vec3(0, 1, 0), Vec3(0, 0, 1), 20, LayerMask::everything());
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].object->name(), "Trigger");
    EXPECT_EQ(hits[1].object->name(), "Wall");
    EXPECT_LT(hits[0].distance, hits[1].distance);
}

TEST(physicsCasts, OverlapSphereFindsWhatItTouches) {
    Course course;
    // The sphere reaches from z = 3.4 to 5.0. It dips into Trigger, which ends at 3.5, and stops
    // short of Wall, which begins at 5.5.
    auto found = course.f.physics.overlapSphere(Vec3(0, 1, 4.2f), 0.8f, LayerMask::everything());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->object().name(), "Trigger");
    found = course.f.physics.overlapSphere(Vec3(0, 1, 4.2f), 0.8f, LayerMask::everything(), QueryTriggers::Ignore);
    EXPECT_TRUE(found.empty());
}

TEST(physicsCasts, AStaticBoxThatMovesIsHitWhereItIsNow) {
    Course course;
    PhysicsFixture& f = course.f;
    RaycastHit hit;
    // Triggers are skipped, or the one at z = 3 would be hit in front of the wall.
    ASSERT_TRUE(f.physics.raycast(Vec3(0, 1, 0), Vec3(0, 0, 1), hit, 20, LayerMask::everything(), QueryTriggers::Ignore));
    EXPECT_NEAR(hit.distance, 5.5f, 0.02f);
    f.world.find("Wall")->transform().setPosition(Vec3(0, 1, 10));
    // A static collider follows its object during a step, so the cast comes after one. The face is
    // then at 10 - 0.5 = 9.5.
    f.steps(1);
    ASSERT_TRUE(f.physics.raycast(Vec3(0, 1, 0), Vec3(0, 0, 1), hit, 20, LayerMask::everything(), QueryTriggers::Ignore));
    EXPECT_EQ(hit.object->name(), "Wall");
    EXPECT_NEAR(hit.distance, 9.5f, 0.02f);
}

TEST(physicsCasts, ClosestOfManyAlongALongRay) {
    // A row of 60 boxes across the ray's path: the nearest is hit whatever lies behind it, and
    // removing the nearest makes the next one the hit.
    PhysicsFixture f;
    // Boxes are shifted by 0, 0.1 or 0.2 in x and are 0.25 to each side of their centre, so all 60
    // lie across the line x = 0 and each could be the hit.
    for (int i = 0; i < 60; ++i) f.box("Box" + std::to_string(i), Vec3(0.1f * float(i % 3), 1, 3 + float(i)), Vec3(0.5f, 0.5f, 0.5f));
    RaycastHit hit;
    ASSERT_TRUE(f.physics.raycast(Vec3(0, 1, 70), Vec3(0, 0, -1), hit, 100));
    EXPECT_EQ(hit.object->name(), "Box59");
    EXPECT_NEAR(hit.distance, 70 - 62 - 0.25f, 0.01f);
    // From the other end the first box has its face at 3 - 0.25 = 2.75, and the sphere stops its
    // radius short of that.
    ASSERT_TRUE(f.physics.sphereCast(Vec3(0, 1, 0), 0.2f, Vec3(0, 0, 1), hit, 100));
    EXPECT_EQ(hit.object->name(), "Box0");
    EXPECT_NEAR(hit.distance, 3 - 0.25f - 0.2f, 0.01f);
    f.world.destroy(*f.world.find("Box0"));
    // The step lets the removal happen; until the end of the frame the box could still be hit.
    f.steps(1);
    ASSERT_TRUE(f.physics.sphereCast(Vec3(0, 1, 0), 0.2f, Vec3(0, 0, 1), hit, 100));
    EXPECT_EQ(hit.object->name(), "Box1");
}

TEST(physicsCasts, HitOfARemovedColliderReadsEmpty) {
    PhysicsFixture f;
    SceneObject& b = f.box("Box", Vec3(0, 0, 5), Vec3(1, 1, 1));
    RaycastHit hit;
    ASSERT_TRUE(f.physics.raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), hit));
    f.world.destroy(b);
    f.steps(1);
    // A hit kept over a removal must not dangle: both it and its object read as empty once the box
    // is gone, so code may hold a hit across frames if it tests it first.
    EXPECT_FALSE(hit);
    EXPECT_FALSE(hit.object);
    EXPECT_FALSE(f.physics.raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), hit));
}

}  // namespace
