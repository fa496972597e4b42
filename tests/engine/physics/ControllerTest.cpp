// The character controller: sliding, steps, slopes, the grounded flag, falling, hits, and the
// colliders it passes through.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

using namespace phystest;

namespace {

// The same 0.02 s that PhysicsFixture::steps passes to the world. Walker turns speeds into
// distances with it, so the two must stay equal or the walked distances in these tests no longer
// add up.
constexpr float kDt = 0.02f;
// The walker's own fall acceleration, separate from the gravity in testProject(). It adds 20 *
// 0.02 = 0.4 m/s of downward speed per airborne frame.
constexpr float kGravity = 20;

// Walks like the player: horizontal speed while grounded, gravity always; one move a frame.
struct Walker {
    PhysicsFixture& f;
    CharacterController& cc;
    float vy = 0;
    // The 0.5f rounds to the nearest frame, so 1.0 s is 50 moves even if the division lands just
    // under 50. vy is kept between calls, so a second walk goes on with the fall the first one
    // began.
    void walk(const Vec3& speed, float seconds) {
        for (int i = 0; i < int(seconds / kDt + 0.5f); ++i) {
            f.steps(1);
            // isGrounded() here is the result of the previous move. On the ground the speed is set
            // back to -0.4 m/s instead of zero, so each move still presses 8 mm down and meets the
            // floor; in the air it builds up.
            vy = cc.isGrounded() ? -kGravity * kDt : vy - kGravity * kDt;
            cc.move(Vec3(speed.x, vy, speed.z) * kDt);
        }
    }
    Vec3 feet() const { return cc.object().transform().position(); }
};

TEST(physicsController, SlidesAlongAWallItWalksIntoAtAnAngle) {
    PhysicsFixture f;
    f.floor();
    f.box("Wall", Vec3(0, 1.5f, 2), Vec3(20, 3, 1));  // its face at z = 1.5
    auto& cc = f.controller("Player", Vec3(0, 0, 0));
    auto& log = cc.object().addComponent<PhysicsLog>();
    Walker w{f, cc};
    w.walk(Vec3(4, 0, 4), 1.0f);
    const Vec3 p = w.feet();
    EXPECT_NEAR(p.z, 1.5f - 0.4f - cc.skinWidth, 0.02f);  // against the wall, not in it
    // 4 m/s along x for one second is 4 m, so at most 0.2 m may be lost to the wall.
    EXPECT_GT(p.x, 3.8f);                                  // the sideways part of the walk is kept
    EXPECT_NEAR(p.y, 0, 0.02f);
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_TRUE(cc.collisionFlags() & kCollidedSides);
    EXPECT_FALSE(only(take(), "Player.controllerHit:Wall").empty());
    EXPECT_NEAR(log.lastHitNormal.z, 0, 0.05f);  // the last hit of the last move was the floor
}

struct StepCase {
    const char* name;
    float height;  // of the step, metres (stepOffset is 0.3)
    bool climbs;
};

class ControllerSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(ControllerSteps, WalksUpLowStepsAndStopsAtTallOnes) {
    const StepCase& c = GetParam();
    PhysicsFixture f;
    f.floor();
    // The centre at half the height puts the bottom of the step on the floor's top, y = 0.
    f.box("Step", Vec3(2, c.height * 0.5f, 0), Vec3(2, c.height, 4));  // x from 1 to 3
    auto& cc = f.controller("Player", Vec3(0, 0, 0));
    Walker w{f, cc};
    w.walk(Vec3(3, 0, 0), 1.0f);
    const Vec3 p = w.feet();
    if (c.climbs) {
        // 3 m/s for one second carries a climber about 3 m, well past the edge at x = 1 and still
        // on the step.
        EXPECT_GT(p.x, 2.5f);
        EXPECT_NEAR(p.y, c.height, 0.03f);
    } else {
        // Stopped with the capsule's side one skin width from the step's face: 1 minus the radius
        // of 0.4 minus the skin.
        EXPECT_NEAR(p.x, 1 - 0.4f - cc.skinWidth, 0.03f);
        EXPECT_NEAR(p.y, 0, 0.03f);
    }
    EXPECT_TRUE(cc.isGrounded());
}

INSTANTIATE_TEST_SUITE_P(physics, ControllerSteps,
                         ::testing::Values(StepCase{"Curb10cm", 0.1f, true}, StepCase{"Stair25cm", 0.25f, true},
                                           StepCase{"Ledge45cm", 0.45f, false}, StepCase{"Wall1m", 1.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SlopeCase {
    const char* name;
    float degrees;
    bool climbs;
};

class ControllerSlopes : public ::testing::TestWithParam<SlopeCase> {};

TEST_P(ControllerSlopes, WalksUpSlopesUpToTheLimit) {
    const SlopeCase& c = GetParam();
    PhysicsFixture f;
    f.floor();
    // A ramp rising along +x from x = 1.
    const float len = 6, rad = glm::radians(c.degrees);
    // The centre lies half the length up the slope, so the lower end starts at x = 1. For 30
    // degrees that is x = 1 + 0.866 * 3 = 3.6 and y = 1.5 - 0.05 = 1.45; the 0.05 is half the
    // thickness and brings the top surface down to the floor at its foot.
    SceneObject& ramp = f.box("Ramp", Vec3(1 + std::cos(rad) * len * 0.5f, std::sin(rad) * len * 0.5f - 0.05f, 0), Vec3(len, 0.1f, 4));
    ramp.transform().setRotation(glm::angleAxis(rad, Vec3(0, 0, 1)));
    auto& cc = f.controller("Player", Vec3(0, 0, 0));
    Walker w{f, cc};
    w.walk(Vec3(3, 0, 0), 1.5f);
    const Vec3 p = w.feet();
    if (c.climbs) {
        EXPECT_GT(p.x, 3.5f);
        // The ramp's height at this x: at x = 3.5 and 30 degrees, 0.577 * 2.5 = 1.44. The
        // tolerance is wide because the round bottom touches the slope beside its lowest point,
        // which holds the feet about 0.4 * (1 / cos 30 - 1) = 0.06 m above the surface.
        EXPECT_NEAR(p.y, std::tan(rad) * (p.x - 1), 0.15f);  // on the ramp
    } else {
        // Held at the foot: some creep onto the ramp is allowed, but nowhere near the 4.5 m that
        // 1.5 s of walking would cover.
        EXPECT_LT(p.x, 1.6f);
        EXPECT_LT(p.y, 0.6f);
    }
}

INSTANTIATE_TEST_SUITE_P(physics, ControllerSlopes,
                         ::testing::Values(SlopeCase{"Gentle30", 30, true}, SlopeCase{"Steep60", 60, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(physicsController, FallsWhileAirborneAndIsGroundedOnLanding) {
    PhysicsFixture f;
    f.floor();
    auto& cc = f.controller("Player", Vec3(0, 3, 0));
    Walker w{f, cc};
    // Five frames: vy goes from -0.4 to -2.0 m/s and the drop is 0.02 * (0.4 + 0.8 + 1.2 + 1.6 +
    // 2.0) = 0.12 m, so it is still far above the floor.
    w.walk(Vec3(0), 0.1f);
    EXPECT_FALSE(cc.isGrounded());
    EXPECT_LT(cc.velocity().y, -1.0f);
    EXPECT_LT(w.feet().y, 3.0f);
    w.walk(Vec3(0), 1.0f);
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_NEAR(w.feet().y, 0, 0.02f);
    EXPECT_NEAR(glm::length(cc.velocity()), 0, 0.5f);
    // Walking off the edge of the floor: airborne again.
    w.walk(Vec3(10, 0, 0), 2.5f);
    EXPECT_FALSE(cc.isGrounded());
    EXPECT_LT(w.feet().y, -1.0f);
}

TEST(physicsController, SimpleMoveWalksAtASpeedAndFallsByItself) {
    PhysicsFixture f;
    f.floor();
    auto& cc = f.controller("Player", Vec3(0, 2, 0));
    int groundedAtTheEnd = 0;
    for (int i = 0; i < 50; ++i) {
        f.steps(1);
        cc.simpleMove(Vec3(2, 0, 0));
        // Counted from frame 40 on, after 0.8 s for the two metre fall, so the ten last frames
        // must all be grounded.
        if (i >= 40) groundedAtTheEnd += cc.isGrounded() ? 1 : 0;
    }
    EXPECT_EQ(groundedAtTheEnd, 10);  // every frame once landed, not every other one
    EXPECT_NEAR(cc.object().transform().position().y, 0, 0.02f);
    // 50 frames of 0.02 s at 2 m/s make 2 m, so the sideways speed has to hold during the fall
    // too.
    EXPECT_NEAR(cc.object().transform().position().x, 2, 0.05f);
    EXPECT_NEAR(cc.velocity().x, 2, 0.05f);
}

TEST(physicsController, VelocityIsTheMoveOverTheFrameTime) {
    PhysicsFixture f;
    f.floor();
    auto& cc = f.controller("Player", Vec3(0, 0, 0));
    f.steps(1);  // the frame time is now 0.02 s
    cc.move(Vec3(0.1f, 0, 0));
    // 0.1 m in 0.02 s is 5 m/s.
    EXPECT_NEAR(cc.velocity().x, 5, 0.05f);
    EXPECT_NEAR(cc.object().transform().position().x, 0.1f, 1e-4f);
}

TEST(physicsController, PassesThroughIgnoredCollidersLayersAndTriggers) {
    PhysicsFixture f;
    f.floor();
    // Four slabs 1 m thick, 3 m apart. The first three are each let through by a different rule:
    // an ignored pair, a layer pair switched off, and being a trigger.
    SceneObject& wall = f.box("Wall", Vec3(2, 1.5f, 0), Vec3(1, 3, 10));
    f.box("Glass", Vec3(5, 1.5f, 0), Vec3(1, 3, 10), f.physics.layer("Enemy"));
    f.box("Zone", Vec3(8, 1.5f, 0), Vec3(1, 3, 10), 0, true);
    f.box("End", Vec3(11, 1.5f, 0), Vec3(1, 3, 10));
    auto& cc = f.controller("Player", Vec3(0, 0, 0));
    f.physics.ignoreCollision(cc, *wall.getComponent<BoxCollider>());
    // The controller is on the Player layer because that is the default layer of
    // PhysicsFixture::controller.
    f.physics.setLayerCollision(f.physics.layer("Player"), f.physics.layer("Enemy"), false);
    EXPECT_TRUE(f.physics.isIgnoringCollision(cc, *wall.getComponent<BoxCollider>()));
    Walker w{f, cc};
    // 15 m of walking, more than the distance to End, so only a collider can hold it short.
    w.walk(Vec3(5, 0, 0), 3.0f);
    EXPECT_NEAR(w.feet().x, 10.5f - 0.4f - cc.skinWidth, 0.03f);  // stopped by End only
    // Switched back on, the wall stops it again.
    f.physics.ignoreCollision(cc, *wall.getComponent<BoxCollider>(), false);
    cc.object().transform().setPosition(Vec3(0, 0, 0));
    w.walk(Vec3(5, 0, 0), 1.0f);
    EXPECT_NEAR(w.feet().x, 1.5f - 0.4f - cc.skinWidth, 0.03f);
}

TEST(physicsController, DisabledControllerNeitherMovesNorIsSeen) {
    PhysicsFixture f;
    f.floor();
    auto& cc = f.controller("Player", Vec3(0, 0, 5));
    f.steps(1);
    RaycastHit hit;
    ASSERT_TRUE(f.physics.raycast(Vec3(0, 1, 0), Vec3(0, 0, 1), hit, 10));
    EXPECT_EQ(hit.object->name(), "Player");
    cc.setEnabled(false);
    // No step comes between the disabling and this ray, so it has to take effect on queries at
    // once.
    EXPECT_FALSE(f.physics.raycast(Vec3(0, 1, 0), Vec3(0, 0, 1), hit, 10));
    // Made before the move so that it catches the message the refused move logs.
    LogCapture logs;
    cc.move(Vec3(1, 0, 0));
    EXPECT_EQ(cc.object().transform().position(), Vec3(0, 0, 5));
    EXPECT_TRUE(logs.contains("CharacterController.move"));
}

TEST(physicsController, IsPushedOutOfABoxPlacedIntoIt) {
    PhysicsFixture f;
    f.floor();
    auto& cc = f.controller("Player", Vec3(0, 0, 0));
    f.box("Door", Vec3(0.5f, 1, 0), Vec3(0.4f, 2, 2));  // overlaps the capsule's +x side by 0.1 m
    f.steps(1);
    // The move has no sideways part, so the shift to x = -0.1 checked next can only come from
    // being pushed out of the box.
    cc.move(Vec3(0, -0.01f, 0));
    EXPECT_NEAR(cc.object().transform().position().x, 0.3f - 0.4f, 0.03f);
}

TEST(physicsController, BlocksOnADynamicBodyAndReportsTheHitAndContact) {
    PhysicsFixture f;
    f.floor();
    SceneObject& crate = f.box("Crate", Vec3(2, 0.5f, 0), Vec3(1, 1, 1));
    crate.addComponent<Rigidbody>().mass = 50;
    auto& cc = f.controller("Player", Vec3(0, 0, 0));
    cc.object().addComponent<PhysicsLog>();
    Walker w{f, cc};
    // 2 m of walking against a face only 1.5 m away, so the controller keeps pushing at the crate
    // for the last part.
    w.walk(Vec3(2, 0, 0), 1.0f);
    EXPECT_NEAR(w.feet().x, 1.5f - 0.4f - cc.skinWidth, 0.05f);
    const auto lines = take();
    EXPECT_FALSE(only(lines, "Player.controllerHit:Crate").empty());
    // Hits may repeat with every move into the crate, but the contact begins just once while they
    // stay together.
    EXPECT_EQ(only(lines, "Player.collisionEnter:Crate").size(), 1u);
}

}  // namespace
