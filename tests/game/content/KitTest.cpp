// The level kit, loaded from its real templates: every piece builds; a room's door, doorway and
// window do what they look like for the navigation mesh, the physics and the monsters' sight; the
// kit's door opens fully in its frame, its drawer is aimed at from the room, its wardrobe hides.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "engine/data/Content.h"
#include "engine/gfx/Camera.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/Game.h"
#include "game/enemies/EnemyAI.h"
#include "game/interaction/InteractionFixture.h"
#include "game/player/PlayerHide.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

std::vector<std::string> kitTemplates() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(std::string(MORV_CONTENT_DIR) + "/templates")) {
        const std::string stem = e.path().stem().string();
        if (stem.rfind("Kit_", 0) == 0 && e.path().extension() == ".json") names.push_back(stem);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The game's real project, with every component type registered, and no scene loaded.
std::unique_ptr<Game> realGame() {
    registerEngineTypes(registry());
    game::registerTypes(registry());
    std::vector<std::string> errors;
    auto g = makeGame(std::string(MORV_CONTENT_DIR) + "/project.json", errors);
    EXPECT_TRUE(g) << (errors.empty() ? "" : errors.front());
    return g;
}

// The real project's world with the kit yard built as a scene and the services told of it.
class KitYard : public ::testing::Test {
protected:
    void SetUp() override {
        g = realGame();
        ASSERT_TRUE(g);
        w = g->world.get();
        std::vector<std::string> errors;
        w->environment().dataDir = ::testing::TempDir() + "/morv-kit";
        SceneDesc desc;
        ASSERT_TRUE(g->content->loadSceneFile(std::string(MORV_TEST_DIR) + "/game/content/fixtures/kit_yard.json", desc, errors))
            << (errors.empty() ? "" : errors.front());
        for (const auto& r : desc.roots) ASSERT_NE(w->build(r, nullptr, errors), nullptr) << (errors.empty() ? "" : errors.front());
        physics(*w)->sceneLoaded();
        nav = navMesh(*w);
        ASSERT_TRUE(nav);
        nav->sceneLoaded();
        ASSERT_TRUE(nav->hasMesh());
        // The monsters' sight, as the scarecrow's template sets it.
        SceneObject* pugalo = w->instantiate(TemplateRef{"Pugalo"}, Vec3(20, 0, 20), Quat(1, 0, 0, 0));
        ASSERT_TRUE(pugalo);
        sight = pugalo->getComponent<game::EnemyAIPugalo>()->_mask;
    }
    void TearDown() override { g.reset(); }

    // The x (or z) at which a path first crosses the line z = line (or x = line).
    static std::vector<float> crossings(const NavPath& p, bool alongZ, float line) {
        std::vector<float> at;
        for (size_t i = 1; i < p.corners.size(); ++i) {
            const Vec3 a = p.corners[i - 1], b = p.corners[i];
            const float ca = alongZ ? a.z : a.x, cb = alongZ ? b.z : b.x;
            if ((ca - line) * (cb - line) > 0 || ca == cb) continue;
            const float t = (line - ca) / (cb - ca);
            at.push_back(alongZ ? a.x + t * (b.x - a.x) : a.z + t * (b.z - a.z));
        }
        return at;
    }
    // What a monster's sight ray from `from` to `to` stops at first ("" when nothing).
    std::string seenFirst(Vec3 from, Vec3 to) {
        RaycastHit hit;
        if (!physics(*w)->raycast(from, glm::normalize(to - from), hit, glm::length(to - from), sight, QueryTriggers::Ignore)) return "";
        return hit.object->name();
    }

    std::unique_ptr<Game> g;
    World* w = nullptr;
    NavMesh* nav = nullptr;
    LayerMask sight;
};

TEST(kit, EveryPieceBuildsWithoutAComplaint) {
    auto g = realGame();
    ASSERT_TRUE(g);
    const auto names = kitTemplates();
    ASSERT_GE(names.size(), 20u);
    for (const std::string& n : names) {
        LogCapture log;
        SceneObject* o = g->world->instantiate(TemplateRef{n});
        EXPECT_TRUE(o) << n;
        EXPECT_EQ(log.text(), "") << n;
    }
}

TEST_F(KitYard, TheDoorAndTheDoorwayAreWalkedThroughAndTheWindowIsNot) {
    // Inside the room and in the yard round it; not inside a wall.
    EXPECT_TRUE(nav->isOnMesh(Vec3(0, 0, 0)));
    EXPECT_TRUE(nav->isOnMesh(Vec3(0, 0, -5)));
    EXPECT_FALSE(nav->isOnMesh(Vec3(1.5f, 0, -3)));
    // From the south of the yard into the room: through the door, whose leaf is left out of the build.
    NavPath in;
    ASSERT_TRUE(nav->calculatePath(Vec3(-1.5f, 0, -7), Vec3(-1.5f, 0, 1), in));
    EXPECT_EQ(in.status, NavPathStatus::Complete);
    auto south = crossings(in, true, -3);
    ASSERT_EQ(south.size(), 1u);
    EXPECT_NEAR(south[0], -1.5f, 0.3f) << "through the door of the slot S1";
    EXPECT_LT(in.length(), 8.6f);
    // Out of the north wall: through the doorway of N2 (x = 1.5).
    NavPath out;
    ASSERT_TRUE(nav->calculatePath(Vec3(1.5f, 0, 1), Vec3(1.5f, 0, 6), out));
    EXPECT_EQ(out.status, NavPathStatus::Complete);
    EXPECT_NEAR(out.length(), 5, 0.2f);
    // Out of the east wall at the window: not through it, round by a door.
    NavPath east;
    ASSERT_TRUE(nav->calculatePath(Vec3(2, 0, -1.5f), Vec3(4.5f, 0, -1.5f), east));
    EXPECT_EQ(east.status, NavPathStatus::Complete);
    EXPECT_GT(east.length(), 6) << "the window's sill and pane keep the walker in";
}

TEST_F(KitYard, TheStairsLeadToTheLoft) {
    EXPECT_TRUE(nav->isOnMesh(Vec3(-8, 3.1f, 1)));
    NavPath up;
    ASSERT_TRUE(nav->calculatePath(Vec3(-8, 0, -8), Vec3(-8, 3.1f, 1), up));
    EXPECT_EQ(up.status, NavPathStatus::Complete);
    EXPECT_NEAR(up.corners.back().y, 3.1f, 0.2f);
}

TEST_F(KitYard, TheFenceStopsWalkersButItsGateDoesNot) {
    NavPath through;
    ASSERT_TRUE(nav->calculatePath(Vec3(7.5f, 0, -1.5f), Vec3(10.5f, 0, -1.5f), through));
    auto at = crossings(through, false, 9);
    ASSERT_FALSE(at.empty());
    EXPECT_NEAR(at[0], 1.5f, 0.5f) << "the way east goes through the gate's gap";
}

struct SightCase {
    const char* name;
    Vec3 from, to;
    const char* stopsAt;  // "" when the ray gets through
};

class Sight : public KitYard, public ::testing::WithParamInterface<SightCase> {};

TEST_P(Sight, RaysStopAtWallsAndPassOpenings) {
    const SightCase& c = GetParam();
    EXPECT_EQ(seenFirst(c.from, c.to), c.stopsAt);
}

INSTANTIATE_TEST_SUITE_P(
    kit, Sight,
    ::testing::Values(SightCase{"PlainWall", {1.0f, 1.6f, 1.5f}, {1.0f, 1.6f, -6.0f}, "Plain"},
                      SightCase{"ThroughTheDoorway", {1.5f, 1.6f, 1.0f}, {1.5f, 1.6f, 6.0f}, ""},
                      SightCase{"ThroughTheWindowPane", {1.0f, 1.5f, -1.5f}, {6.0f, 1.5f, -1.5f}, ""},
                      SightCase{"BelowTheWindow", {1.0f, 0.5f, -1.5f}, {6.0f, 0.5f, -1.5f}, "Sill"},
                      SightCase{"TheClosedDoor", {-1.5f, 1.6f, 0.0f}, {-1.5f, 1.6f, -6.0f}, "Leaf"},
                      SightCase{"OverTheFence", {7.0f, 1.6f, -1.5f}, {11.0f, 1.6f, -1.5f}, ""},
                      SightCase{"IntoTheFence", {7.0f, 0.7f, -1.5f}, {11.0f, 0.7f, -1.5f}, "Body"}),
    [](const auto& info) { return std::string(info.param.name); });

using itest::InteractionFixture;

// The kit's door, 1.5 m in front of the player: one press of the take button opens it to its full
// angle, away from him, without its frame or the wall beside it stopping it.
TEST_F(InteractionFixture, TheKitsDoorOpensFullyInItsFrame) {
    SceneObject* wall = w->instantiate(TemplateRef{"Kit_WallDoor"}, Vec3(0, 0, 1.5f), Quat(1, 0, 0, 0));
    ASSERT_TRUE(wall);
    auto* door = wall->findChild("Leaf")->getComponent<game::SkaffDoorOpen>();
    ASSERT_TRUE(door);
    frames(2);
    touch(take, 2);
    seconds(1.2f);
    EXPECT_FLOAT_EQ(door->i, 95);
    EXPECT_GT(wall->findChild("Leaf/Panel")->transform().position().z, 1.9f) << "it swings away from the player";
}

// A chest of drawers facing the player: a standing player's look at its drawer finds the drawer
// (not the body round it), a press opens it towards him, and a key in it comes out with it.
TEST_F(InteractionFixture, TheKitsDrawerIsAimedAtAndBringsItsKeyOut) {
    SceneObject* chest = w->instantiate(TemplateRef{"Kit_Drawers"}, Vec3(0, 0, 0.9f), Quat(0, 0, 1, 0));
    ASSERT_TRUE(chest);
    SceneObject* drawer = chest->findChild("Drawer");
    SceneObject* key = w->instantiate(TemplateRef{"RoomKey_3"}, drawer);
    ASSERT_TRUE(key);
    key->transform().setLocalPosition({0, 0.62f, -0.02f});
    frames(2);
    const Vec3 eye = cam->transform().position();
    RaycastHit hit;
    ASSERT_TRUE(physics(*w)->raycast(eye, glm::normalize(Vec3(0, 0.7f, 0.66f) - eye), hit, 2.5f, LayerMask::everything(), QueryTriggers::Ignore));
    EXPECT_EQ(hit.object.get(), drawer) << hit.object->name();
    // The inspector calls the drawer while it is looked at: one press of the take button.
    auto* s = drawer->getComponent<game::SkaffDoorOpen>();
    take->Pressed = true;
    s->Reaction();
    frames(1);
    take->Pressed = false;
    s->Reaction();
    seconds(0.6f);
    EXPECT_NEAR(drawer->transform().localPosition().z, 0.35f, 1e-4f);
    EXPECT_LT(key->transform().position().z, 0.62f) << "the key rides out in the drawer";
    EXPECT_GT(key->transform().position().y, 0.5f) << "and stays in it";
}

TEST(kit, EachWardrobeHidesBehindItsOwnCamera) {
    auto g = realGame();
    ASSERT_TRUE(g);
    SceneObject* a = g->world->instantiate(TemplateRef{"Kit_Wardrobe"}, Vec3(0, 0, 0), Quat(1, 0, 0, 0));
    SceneObject* b = g->world->instantiate(TemplateRef{"Kit_Wardrobe"}, Vec3(5, 0, 0), Quat(1, 0, 0, 0));
    ASSERT_TRUE(a && b);
    for (SceneObject* o : {a, b}) {
        SceneObject* volume = o->findChild("HideVolume");
        ASSERT_TRUE(volume);
        EXPECT_TRUE(volume->compareTag("Hide_Skaf"));
        auto* hide = volume->getComponent<game::SkafHide>();
        ASSERT_TRUE(hide && hide->_hideCamera);
        EXPECT_EQ(&hide->_hideCamera->object(), volume->findChild("HideCamera"));
        EXPECT_FALSE(hide->_hideCamera->enabled()) << "off until someone hides";
    }
}

}  // namespace
