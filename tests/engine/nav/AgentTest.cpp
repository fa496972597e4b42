// Agents walking their objects over the mesh: around obstacles, up stairs, stopping, warping.
#include "NavFixture.h"

using namespace navtest;

namespace {

TEST(navAgent, ReachesADestinationAroundTheWallWithRemainingDistanceShrinking) {
    NavFixture f;
    f.load("room.json");
    auto& a = f.agent("Monster", Vec3(0, 0, -5));
    // The agent is placed on the mesh during a frame, so one has to pass before it is asked where
    // it stands.
    f.frames(1);
    ASSERT_TRUE(a.isOnNavMesh());
    ASSERT_TRUE(a.setDestination(Vec3(0, 0, 5)));
    EXPECT_TRUE(a.pathPending());
    EXPECT_NEAR(a.remainingDistance(), 10, 0.1f);  // as the crow flies until the path is known
    f.frames(1);
    EXPECT_TRUE(a.hasPath());
    const float first = a.remainingDistance();
    EXPECT_GT(first, 14);  // the walk around the wall
    float last = first;
    bool shrinking = true, hitWall = false;
    const float t = f.until([&] {
        const Vec3 p = a.object().transform().position();
        // The box of 6.3 m to either side and 0.5 m in depth marks the wall; entering it once, in
        // any frame, is remembered.
        hitWall = hitWall || (std::abs(p.x) < 6.3f && std::abs(p.z) < 0.5f);
        const float r = a.remainingDistance();
        // Slight growth of up to 5 cm between frames is allowed for steering.
        shrinking = shrinking && r <= last + 0.05f;
        last = r;
        return flat(p, Vec3(0, 0, 5)) < 0.2f;
    }, 20);
    // A time below the limit means that the condition came true before the wait ran out.
    EXPECT_LT(t, 20);
    EXPECT_TRUE(shrinking);
    EXPECT_FALSE(hitWall);
    EXPECT_LT(a.remainingDistance(), 0.2f);
    EXPECT_NEAR(a.object().transform().position().y, 0, 0.1f);
    // It took about as long as walking the path at its speed.
    EXPECT_GT(t, first / a.speed);
    // The extra 3 seconds cover speeding up and turning: at a speed of 3.5, a walk of 14 m must
    // take between 4 and 7 seconds.
    EXPECT_LT(t, first / a.speed + 3);
}

TEST(navAgent, FacesTheWayItWalks) {
    NavFixture f;
    f.load("room.json");
    auto& a = f.agent("Monster", Vec3(-8, 0, -5));
    f.frames(1);
    a.setDestination(Vec3(8, 0, -5));
    f.frames(60);
    const Vec3 fwd = a.object().transform().forward();
    EXPECT_GT(fwd.x, 0.95f);
    EXPECT_GT(glm::length(a.velocity()), 3);
    EXPECT_GT(a.velocity().x, 3);
}

TEST(navAgent, DisabledAgentStopsWhereItStandsAndGoesOnWhenEnabled) {
    NavFixture f;
    f.load("room.json");
    auto& a = f.agent("Monster", Vec3(-8, 0, -5));
    f.frames(1);
    a.setDestination(Vec3(8, 0, -5));
    f.frames(50);
    const Vec3 at = a.object().transform().position();
    // It has covered at least 2 m from x = -8, so the stop below happens in mid-walk.
    EXPECT_GT(at.x, -6);
    a.setEnabled(false);
    EXPECT_FALSE(a.isOnNavMesh());
    // Disabling takes the agent off the mesh at once, without waiting for a frame.
    EXPECT_EQ(f.nav.agentCount(), 0);
    f.frames(50);
    EXPECT_EQ(a.object().transform().position(), at);
    // No destination is given again: the agent must have kept the old one while it was off.
    a.setEnabled(true);
    f.until([&] { return flat(a.object().transform().position(), Vec3(8, 0, -5)) < 0.2f; }, 10);
    EXPECT_LT(flat(a.object().transform().position(), Vec3(8, 0, -5)), 0.2f);
}

// One way of holding an agent and its undoing. Plain function pointers are enough because the
// lambdas given below capture nothing.
struct HoldCase {
    const char* name;
    void (*hold)(NavMeshAgent&);
    void (*release)(NavMeshAgent&);
};

class HoldingStill : public ::testing::TestWithParam<HoldCase> {};

TEST_P(HoldingStill, StopsAtOnceAndResumes) {
    NavFixture f;
    f.load("room.json");
    auto& a = f.agent("Monster", Vec3(-8, 0, -5));
    f.frames(1);
    a.setDestination(Vec3(8, 0, -5));
    f.frames(50);
    GetParam().hold(a);
    // Two frames let the hold take effect before the resting place is noted.
    f.frames(2);
    const Vec3 at = a.object().transform().position();
    f.frames(25);
    EXPECT_LT(flat(a.object().transform().position(), at), 0.01f);
    EXPECT_LT(glm::length(a.velocity()), 0.01f);
    GetParam().release(a);
    f.frames(25);
    // Released, it must walk on by itself, since the destination is not set a second time.
    EXPECT_GT(flat(a.object().transform().position(), at), 0.5f);
}

// The last argument turns each case's name into the test's suffix, so names may hold only letters,
// digits and underscores and must differ.
INSTANTIATE_TEST_SUITE_P(nav, HoldingStill,
                         ::testing::Values(HoldCase{"IsStopped", [](NavMeshAgent& a) { a.isStopped = true; },
                                                    [](NavMeshAgent& a) { a.isStopped = false; }},
                                           HoldCase{"SpeedZero", [](NavMeshAgent& a) { a.speed = 0; },
                                                    [](NavMeshAgent& a) { a.speed = 3.5f; }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(navAgent, StopsShortByTheStoppingDistance) {
    NavFixture f;
    f.load("room.json");
    auto& a = f.agent("Monster", Vec3(-8, 0, -5));
    a.stoppingDistance = 2;
    f.frames(1);
    a.destination = Vec3(8, 0, -5);  // written like a field
    // A fixed number of frames, well past the arrival, so that an agent creeping on to the goal
    // would be caught.
    f.frames(300);
    const float d = flat(a.object().transform().position(), Vec3(8, 0, -5));
    // The bounds around 2 allow for braking a little early or late.
    EXPECT_GT(d, 1.4f);
    EXPECT_LT(d, 2.2f);
    EXPECT_LT(a.remainingDistance(), 2.2f);
}

TEST(navAgent, ClimbsTheStairsToTheUpperFloor) {
    NavFixture f;
    f.load("two_floors.json");
    auto& a = f.agent("Monster", Vec3(5, 0, -8), 4);
    f.frames(1);
    ASSERT_TRUE(a.setDestination(Vec3(5, 3, 5)));
    float highest = 0;
    const float t = f.until([&] {
        const Vec3 p = a.object().transform().position();
        // Height is noted only in the strip between x = -15 and -11, where the stairs are, so
        // being high elsewhere does not count as climbing them.
        if (p.x < -11 && p.x > -15) highest = std::max(highest, p.y);
        // flat() leaves height out, so without the test on y the spot right below the goal, on the
        // lower floor, would pass as well.
        return flat(p, Vec3(5, 0, 5)) < 0.2f && p.y > 2.8f;
    }, 30);
    EXPECT_LT(t, 30);
    EXPECT_GT(highest, 2.5f);  // it went up by the stairs
    EXPECT_NEAR(a.object().transform().position().y, 3, 0.15f);
}

TEST(navAgent, MovedTransformIsFollowedAndAFarMoveWarps) {
    NavFixture f;
    f.load("room.json");
    auto& a = f.agent("Monster", Vec3(-8, 0, -5));
    f.frames(1);
    a.setDestination(Vec3(8, 0, -5));
    f.frames(10);
    // Far away, on the other side of the wall: it goes on to the same destination from there.
    a.object().transform().setPosition(Vec3(-8, 0, 8));
    f.frames(1);
    EXPECT_LT(flat(a.object().transform().position(), Vec3(-8, 0, 8)), 0.2f);
    // Just after the jump the new path may still be in the making, so either state is right.
    EXPECT_TRUE(a.hasPath() || a.pathPending());
    f.until([&] { return flat(a.object().transform().position(), Vec3(8, 0, -5)) < 0.2f; }, 20);
    EXPECT_LT(flat(a.object().transform().position(), Vec3(8, 0, -5)), 0.2f);
    // warp() puts it down at once.
    ASSERT_TRUE(a.warp(Vec3(3, 0.5f, 7)));
    // No frame has passed since warp(), so the object itself was moved by the call, and its height
    // of 0.5 was brought down to the floor.
    EXPECT_LT(flat(a.object().transform().position(), Vec3(3, 0, 7)), 0.01f);
    EXPECT_NEAR(a.object().transform().position().y, 0, 0.1f);
    // A point far outside the room has no mesh near it, and warp() reports that.
    EXPECT_FALSE(a.warp(Vec3(50, 0, 0)));
}

// A monster is told every frame where it walks: asked again and again, the same point is
// reached; after the mesh is made again (a crate put there) it is looked up on the new mesh.
TEST(navAgent, ADestinationAskedEveryFrameIsReachedAndLookedUpAgainOnANewMesh) {
    NavFixture f;
    f.load("room.json");
    auto& a = f.agent("Monster", Vec3(-8, 0, -5));
    f.frames(1);
    const Vec3 goal(3, 0, -5);
    const float t = f.until([&] {
        // Repeating the same goal must not start the path over each time, or the agent would never
        // get going.
        a.setDestination(goal);
        return flat(a.object().transform().position(), goal) < 0.2f;
    }, 10);
    EXPECT_LT(t, 10);
    SceneObject& crate = f.world.createObject("Crate");
    crate.transform().setPosition(Vec3(3, 0.5f, -5));
    // The crate is centred on the goal and reaches 1 m from it to each side, with its top at y =
    // 1.
    crate.addComponent<BoxCollider>().size = Vec3(2, 1, 2);
    // Back at the start before the rebuild, so that the whole walk happens on the new mesh.
    a.warp(Vec3(-8, 0, -5));
    ASSERT_TRUE(f.nav.rebuild());
    f.frames(1);
    f.until([&] {
        a.setDestination(goal);
        // While a path is pending the remaining distance is only the straight line, so it counts
        // only once a path is there.
        return !a.pathPending() && a.hasPath() && a.remainingDistance() < 0.3f;
    }, 10);
    // The floor under the crate is gone: it stops at the crate's foot, or on its top.
    const Vec3 p = a.object().transform().position();
    EXPECT_TRUE(a.hasPath());
    // The crate's side is 1 m from the goal, so a stop at its foot falls between these two bounds.
    EXPECT_GT(flat(p, goal), 0.8f);
    EXPECT_LT(flat(p, goal), 2.0f);
}

TEST(navAgent, TwoAgentsCrossingBothArrive) {
    NavFixture f;
    f.load("room.json");
    auto& a = f.agent("A", Vec3(-8, 0, -5));
    auto& b = f.agent("B", Vec3(8, 0, -5));
    // Gives the two different priorities, so that they are not equals when they meet.
    b.avoidancePriority = 10;
    f.frames(1);
    a.setDestination(Vec3(8, 0, -5));
    b.setDestination(Vec3(-8, 0, -5));
    // Starts above any distance in the room, so the first frame replaces it.
    float closest = 100;
    f.until([&] {
        closest = std::min(closest, flat(a.object().transform().position(), b.object().transform().position()));
        return a.remainingDistance() < 0.2f && b.remainingDistance() < 0.2f && !a.pathPending() && !b.pathPending();
    }, 20);
    EXPECT_LT(flat(a.object().transform().position(), Vec3(8, 0, -5)), 0.3f);
    EXPECT_LT(flat(b.object().transform().position(), Vec3(-8, 0, -5)), 0.3f);
    EXPECT_GT(closest, 0.5f);  // they stepped round each other
}

TEST(navAgent, AgentsWaitingForTheMeshArePlacedWhenItIsBuilt) {
    NavFixture f;
    auto& a = f.agent("Early", Vec3(3, 0.3f, -5));
    // Given before any mesh exists, the destination must be kept and reported as pending until the
    // load.
    a.setDestination(Vec3(3, 0, 5));
    f.frames(2);
    EXPECT_FALSE(a.isOnNavMesh());
    EXPECT_TRUE(a.pathPending());
    f.load("room.json");
    f.frames(1);
    EXPECT_TRUE(a.isOnNavMesh());
    EXPECT_NEAR(a.object().transform().position().y, 0, 0.1f);  // put down on the floor
    // The destination is not repeated after the load; the early request alone has to bring the
    // agent there.
    f.until([&] { return flat(a.object().transform().position(), Vec3(3, 0, 5)) < 0.2f; }, 20);
    EXPECT_LT(flat(a.object().transform().position(), Vec3(3, 0, 5)), 0.2f);
}

}  // namespace
