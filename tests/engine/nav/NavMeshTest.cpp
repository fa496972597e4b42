// The navigation mesh built from fixture scenes, and its queries.
#include "NavFixture.h"

#include "engine/core/Log.h"

using namespace navtest;

namespace {

struct PointCase {
    const char* name;
    Vec3 point;
    bool onMesh;
};

class RoomPoints : public ::testing::TestWithParam<PointCase> {};

TEST_P(RoomPoints, AreOnTheMeshOnlyWhereAnAgentCanStand) {
    NavFixture f;
    f.load("room.json");
    // Without a mesh the rows that expect false would pass for the wrong reason, so its presence
    // is asserted first.
    ASSERT_TRUE(f.nav.hasMesh());
    EXPECT_EQ(f.nav.isOnMesh(GetParam().point), GetParam().onMesh);
}

// The wall's face is at z = 0.2 and the agent radius adds 0.4, so the mesh begins near z = 0.6:
// 0.35 is clear of the wall yet off the mesh, 0.9 is on it. Row names become test names, so they
// must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    nav, RoomPoints,
    ::testing::Values(PointCase{"OpenFloor", {3, 0, -5}, true},
                      PointCase{"InsideTheWall", {2, 0, 0}, false},
                      PointCase{"CloserToTheWallThanTheAgentRadius", {2, 0, 0.35f}, false},
                      PointCase{"BesideTheWall", {2, 0, 0.9f}, true},
                      PointCase{"CapsulePillar", {-7, 0, 6}, false},
                      PointCase{"DoorLeftOutOfTheBuild", {8, 0, -6}, true},
                      PointCase{"UnderThePushedCrate", {-6, 0, -6}, true},
                      PointCase{"UnderATrigger", {6, 0, 6}, true},
                      PointCase{"OutsideTheRoom", {12, 0, 0}, false},
                      PointCase{"HighAboveTheFloor", {3, 2, -5}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(navMesh, SamplePositionFindsTheNearestPointWithinReach) {
    NavFixture f;
    f.load("room.json");
    NavHit hit;
    // The query starts 1 m above the floor with a reach of 2, so the hit lies straight below and
    // its distance is about 1.
    ASSERT_TRUE(f.nav.samplePosition(Vec3(3, 1, -5), 2, hit));
    EXPECT_NEAR(hit.position.y, 0, 0.15f);
    EXPECT_NEAR(hit.position.x, 3, 1e-3f);
    EXPECT_NEAR(hit.distance, 1, 0.15f);
    // Inside the wall the nearest walkable point is beside it.
    ASSERT_TRUE(f.nav.samplePosition(Vec3(2, 0, 0.1f), 2, hit));
    // The mesh edge is at 0.2 + 0.4 = 0.6 from the wall's middle; 0.05 is left for the coarseness
    // of the cells.
    EXPECT_GE(std::abs(hit.position.z), 0.55f);
    // From 5 m up the floor is beyond the reach of 2, so nothing is found.
    EXPECT_FALSE(f.nav.samplePosition(Vec3(3, 5, -5), 2, hit));
}

TEST(navMesh, PathGoesAroundTheWall) {
    NavFixture f;
    f.load("room.json");
    NavPath path;
    ASSERT_TRUE(f.nav.calculatePath(Vec3(0, 0, -5), Vec3(0, 0, 5), path));
    EXPECT_EQ(path.status, NavPathStatus::Complete);
    // A straight path has only its two ends; a third corner shows that the path bends.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(flat(path.corners.front(), Vec3(0, 0, -5)), 0, 0.05f);
    EXPECT_NEAR(flat(path.corners.back(), Vec3(0, 0, 5)), 0, 0.05f);
    // Around an end of the 12 m wall: at least the way to its end and back.
    EXPECT_GT(path.length(), 2 * std::sqrt(6.4f * 6.4f + 5 * 5) - 0.5f);
    // No corner may lie in the wall's footprint: it is either past an end (6 m from the middle) or
    // in front of or behind the faces.
    for (const Vec3& c : path.corners) EXPECT_TRUE(std::abs(c.x) > 6 || std::abs(c.z) > 0.2f) << c.x << " " << c.z;
}

TEST(navMesh, RaycastStopsAtTheWall) {
    NavFixture f;
    f.load("room.json");
    NavHit hit;
    // True means that something blocked the way; the clear 4 m stretch along z = -5 further down
    // returns false.
    ASSERT_TRUE(f.nav.raycast(Vec3(0, 0, -5), Vec3(0, 0, 5), hit));
    EXPECT_NEAR(hit.position.z, -0.2f - 0.4f, 0.25f);  // the wall's face less the agent radius
    EXPECT_LT(hit.normal.z, -0.9f);
    EXPECT_FALSE(f.nav.raycast(Vec3(0, 0, -5), Vec3(4, 0, -5), hit));
}

TEST(navMesh, TwoFloorsJoinedByStairs) {
    NavFixture f;
    f.load("two_floors.json");
    EXPECT_TRUE(f.nav.isOnMesh(Vec3(5, 0, 5)));   // under the upper floor: 2.5 m of room
    EXPECT_TRUE(f.nav.isOnMesh(Vec3(5, 3, 5)));   // on it
    // Eight steps up to 1.6 m make 0.2 m each, within the agentClimb of 0.4, so the flight can be
    // one walkable surface.
    EXPECT_TRUE(f.nav.isOnMesh(Vec3(-13, 1.6f, -2.5f), 0.3f));  // on the eighth step
    NavPath path;
    ASSERT_TRUE(f.nav.calculatePath(Vec3(5, 0, -8), Vec3(5, 3, 5), path));
    EXPECT_EQ(path.status, NavPathStatus::Complete);
    EXPECT_NEAR(path.corners.back().y, 3, 0.15f);
    // The way up leads round by the stairs, 18 m away to the side.
    bool viaStairs = false;
    for (const Vec3& c : path.corners) viaStairs = viaStairs || (c.x < -11 && c.x > -15);
    EXPECT_TRUE(viaStairs);
    // From x = 5 to the stairs near x = -13 is 18 m, there and back 36; the bound of 34 allows for
    // cut corners.
    EXPECT_GT(path.length(), 2 * 17.0f);
}

TEST(navMesh, NothingToWalkOnMeansNoMesh) {
    NavFixture f;
    f.frames(1);
    f.nav.sceneLoaded();
    EXPECT_FALSE(f.nav.hasMesh());
    NavHit hit;
    EXPECT_FALSE(f.nav.samplePosition(Vec3(0), 10, hit));
    NavPath path;
    EXPECT_FALSE(f.nav.calculatePath(Vec3(0), Vec3(1, 0, 0), path));
    auto& a = f.agent("Lost", Vec3(0));
    EXPECT_FALSE(a.setDestination(Vec3(3, 0, 0)));
    // The position is compared exactly afterwards: an agent without a mesh must not be moved or
    // snapped at all.
    f.frames(5);
    EXPECT_FALSE(a.isOnNavMesh());
    EXPECT_EQ(a.object().transform().position(), Vec3(0));
}

TEST(navMesh, RebuildTakesUpContentSwitchedOnLater) {
    NavFixture f;
    f.load("room.json");
    SceneObject& block = f.world.createObject("Block");
    block.transform().setPosition(Vec3(3, 0.5f, -5));
    // The block stands from y = 0 to 1. Its 2 m top less 0.4 on each side leaves 1.2 m to walk on.
    // It comes after the load, so the mesh still shows open floor here until the rebuild.
    block.addComponent<BoxCollider>().size = Vec3(2, 1, 2);
    EXPECT_TRUE(f.nav.isOnMesh(Vec3(3, 0, -5)));
    ASSERT_TRUE(f.nav.rebuild());
    EXPECT_FALSE(f.nav.isOnMesh(Vec3(3, 0, -5)));
    EXPECT_TRUE(f.nav.isOnMesh(Vec3(3, 1, -5)));  // its top is walkable now
}

struct BadNavSetting {
    const char* name;
    Value navigation;
    const char* message;
};

class BadNavSettings : public ::testing::TestWithParam<BadNavSetting> {};

TEST_P(BadNavSettings, AreReportedAndTheDefaultStays) {
    Project p = navProject();
    p.contentDir = "/game/content";
    p.settings = Value::Map{{"navigation", GetParam().navigation}};
    // The capture must exist before the fixture, because the settings are read and reported while
    // the fixture is constructed.
    LogCapture logs;
    NavFixture f(p);
    EXPECT_TRUE(logs.contains("/game/content/project.json: /settings/navigation")) << logs.text();
    EXPECT_TRUE(logs.contains(GetParam().message)) << logs.text();
    // The settings map was replaced whole above, so this 0.4 is the built-in default and not the
    // value from navProject.
    EXPECT_FLOAT_EQ(f.nav.settings().agentRadius, 0.4f);
}

// The last row has two bad keys: its message looks for cellSize, while the radius check in the
// test shows that -1 was not taken either.
INSTANTIATE_TEST_SUITE_P(
    nav, BadNavSettings,
    ::testing::Values(BadNavSetting{"NotAnObject", Value("big"), "expected an object"},
                      BadNavSetting{"Misspelled", Value::Map{{"agentRadious", 0.5}}, "/agentRadious: unknown key; did you mean 'agentRadius'?"},
                      BadNavSetting{"NotANumber", Value::Map{{"agentRadius", "wide"}}, "/agentRadius: expected a number from 0 to 10"},
                      BadNavSetting{"OutOfRange", Value::Map{{"agentRadius", -1}, {"cellSize", 0}}, "/cellSize: expected a number"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(navMesh, BadAgentFieldsAreErrorsNamingFileAndPlace) {
    NavFixture f;
    ContentLoader loader(f.world.project());
    SceneDesc desc;
    std::vector<std::string> errors;
    bool ok = loader.loadSceneFile(std::string(MORV_TEST_DIR) + "/engine/nav/fixtures/bad_agent.json", desc, errors);
    // The build stands before `&& ok`, so each root is built and reports its errors even when the
    // load or an earlier root has failed.
    for (const auto& r : desc.roots) ok = f.world.build(r, nullptr, errors) && ok;
    EXPECT_FALSE(ok);
    std::string all;
    for (const auto& e : errors) all += e + "\n";
    EXPECT_NE(all.find("bad_agent.json: /objects/0/components/0"), std::string::npos) << all;
    EXPECT_NE(all.find("stopingDistance"), std::string::npos) << all;
    EXPECT_NE(all.find("did you mean 'stoppingDistance'"), std::string::npos) << all;
    // A refused object must not stay behind in the world half built.
    EXPECT_EQ(f.world.find("Monster"), nullptr);
}

}  // namespace
