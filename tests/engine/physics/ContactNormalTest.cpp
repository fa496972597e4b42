// The normal and the relative velocity of a contact face each side, whichever of the two
// colliders was made first or came into the physics world first, whatever their shapes and
// whichever of them is moving.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

using namespace phystest;

namespace {

struct NormalCase {
    const char* name;
    bool crateFirst;     // the crate's collider is made before the floor's
    bool floorDynamic;   // the floor is a body too (kinematic, held in place)
    bool ball;           // the crate is a ball
    bool floorReadded;   // the floor is switched off and on after the crate exists, so the
                         // physics library holds the pair the other way round from their ids
};

class ContactNormals : public ::testing::TestWithParam<NormalCase> {};

TEST_P(ContactNormals, PushTheCrateUpAndTheFloorDown) {
    const NormalCase& c = GetParam();
    PhysicsFixture f;
    SceneObject* floor = nullptr;
    SceneObject* crate = nullptr;
    auto makeCrate = [&] {
        crate = c.ball ? &f.sphere("Crate", Vec3(0, 1.5f, 0), 0.25f) : &f.box("Crate", Vec3(0, 1.5f, 0), Vec3(0.5f, 0.5f, 0.5f));
    };
    if (c.crateFirst) makeCrate();
    floor = &f.floor();
    if (!c.crateFirst) makeCrate();
    auto& floorLog = floor->addComponent<PhysicsLog>();
    auto& crateLog = crate->addComponent<PhysicsLog>();
    crate->addComponent<Rigidbody>();
    if (c.floorDynamic) floor->addComponent<Rigidbody>().isKinematic = true;
    if (c.floorReadded) {
        f.steps(1);
        floor->setActive(false);
        f.steps(1);
        floor->setActive(true);
    }
    f.steps(50);
    EXPECT_EQ(only(take(), "collisionEnter").size(), 2u);
    EXPECT_GT(crateLog.lastNormal.y, 0.9f);
    EXPECT_LT(floorLog.lastNormal.y, -0.9f);
    EXPECT_LT(crateLog.lastRelativeVelocity.y, -1.0f);  // the crate came down onto the floor
    EXPECT_GT(floorLog.lastRelativeVelocity.y, 1.0f);   // the floor, seen from below, rose to it
}

INSTANTIATE_TEST_SUITE_P(physics, ContactNormals,
                         ::testing::Values(NormalCase{"FloorFirst", false, false, false, false},
                                           NormalCase{"CrateFirst", true, false, false, false},
                                           NormalCase{"KinematicFloorFirst", false, true, false, false},
                                           NormalCase{"KinematicFloorCrateFirst", true, true, false, false},
                                           NormalCase{"BallFloorFirst", false, false, true, false},
                                           NormalCase{"BallFirst", true, false, true, false},
                                           NormalCase{"BallKinematicFloorFirst", false, true, true, false},
                                           NormalCase{"FloorReadded", false, false, false, true},
                                           NormalCase{"KinematicFloorReadded", false, true, false, true},
                                           NormalCase{"BallFloorReadded", false, false, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
