// The bot on the real content: a level with a planted block is reported as not completable,
// with the door and the key that block it; a recorded bot run replays to the same state.
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "autoplay/Interactions.h"
#include "autoplay/Run.h"
#include "engine/nav/NavMesh.h"
#include "game/menu/MenuGlav.h"
#include "engine/physics/Collider.h"
#include "engine/scenario/Scenario.h"
#include "game/enemies/EnemyCore.h"
#include "game/interaction/DragDropKey.h"
#include "game/interaction/Item.h"
#include "game/interaction/SkaffDoorOpen.h"
#include "game/menu/FlowFixture.h"
#include "game/ui/DesktopOptions.h"

namespace flowtest {
namespace {

using nlohmann::json;

// Finds the object of that name anywhere in the tree.
json* object(json& node, const std::string& name) {
    if (node.is_object() && node.value("name", "") == name) return &node;
    if (node.is_object() || node.is_array())
        for (auto& c : node)
            if (json* f = object(c, name)) return f;
    return nullptr;
}

// What a run leaves behind, to compare two runs by.
struct State {
    double time = 0;
    int scene = -1;
    engine::Vec3 player{0, 0, 0};
    float yaw = 0;
    int delivered = 0;
    std::vector<engine::Vec3> monsters;
    std::string text() const {
        std::ostringstream o;
        o.precision(9);
        o << "t=" << time << " scene " << scene << " player (" << player.x << ", " << player.y << ", " << player.z << ") yaw " << yaw
          << " delivered " << delivered << " monsters";
        for (const auto& m : monsters) o << " (" << m.x << ", " << m.z << ")";
        return o.str();
    }
};

class BotFixture : public FlowFixture {
protected:
    // A new game from `project`, its data folder empty, seeded.
    std::unique_ptr<engine::Game> newGame(const std::string& project, unsigned long long seed) {
        freshRun();
        std::vector<std::string> errors;
        auto g = engine::makeGame(project, errors);
        EXPECT_TRUE(g) << (errors.empty() ? "" : errors.front());
        if (!g) return g;
        fs::remove_all(dir / "data");
        fs::create_directories(dir / "data");
        g->world->environment().dataDir = (dir / "data").string();
        g->world->environment().language = "en";
        g->world->random().reseed(seed);
        EXPECT_TRUE(g->world->loadSceneNow(0));
        game::setKeyboardMode(*g->world, true);
        return g;
    }
    // Into `level` from the main menu's level choice, past the privacy notice and the load (the
    // detail spawner places one a 0.1 s): true when the level is the active scene.
    static bool enterLevel(engine::Game& g, int level) {
        game::MenuGlav* menu = g.world->findPathAny("All MENU")->getComponent<game::MenuGlav>();
        menu->PrivasiOk();
        menu->ChouseLevel(level);
        for (int i = 0; i < int(3.0f / kDt); ++i) g.world->step(kDt);
        return g.world->activeScene() == level;
    }
    static State state(engine::World& w) {
        State s;
        s.time = w.time().time;
        s.scene = w.activeScene();
        if (engine::SceneObject* p = w.findWithTag("Player")) {
            s.player = p->transform().position();
            s.yaw = p->transform().eulerAngles().y;
        }
        const auto& got = *game::AllScore::_leveldetaleGet;
        if (got.size() > 1) s.delivered = got[1];
        for (auto* e : w.findObjectsOfType<game::EnemyCore>()) s.monsters.push_back(e->transform().position());
        return s;
    }
    std::string realProject() const { return std::string(MORV_CONTENT_DIR) + "/project.json"; }
};

TEST_F(BotFixture, APlantedBlockIsReportedAsNotCompletableWithTheDoorAndTheKey) {
    // A copy of the content in which the left room's key is gone and four of the level's ten
    // detail points lie in that room.
    const fs::path copy = dir / "content";
    fs::copy(MORV_CONTENT_DIR, copy, fs::copy_options::recursive);
    std::ifstream in(copy / "templates/Level1_Items.json");
    json items = json::parse(in);
    in.close();
    json* loose = object(items, "Loose");
    ASSERT_TRUE(loose);
    auto& kids = (*loose)["children"];
    const size_t before = kids.size();
    kids.erase(std::remove_if(kids.begin(), kids.end(), [](const json& c) { return c.value("template", "") == "RoomKey_3"; }), kids.end());
    ASSERT_EQ(kids.size(), before - 1);
    json* points = object(items, "DetalPoints");
    ASSERT_TRUE(points);
    json kept = json::array();
    for (const char* name : {"DetalPoint_0", "DetalPoint_1", "DetalPoint_2", "DetalPoint_10", "DetalPoint_3", "DetalPoint_6",
                             "DetalPoint_7", "DetalPoint_8", "DetalPoint_9", "DetalPoint_11"})
        kept.push_back(*object(*points, name));
    (*points)["children"] = kept;
    std::ofstream(copy / "templates/Level1_Items.json") << items.dump(1);

    auto g = newGame((copy / "project.json").string(), 3);
    ASSERT_TRUE(g);
    autoplay::RunOptions o;
    o.bot.difficulty = 0;
    o.bot.gameSecondsLimit = 900;
    o.scene = 1;
    std::ostringstream out, err;
    EXPECT_EQ(autoplay::run(*g->world, o, out, err), 1) << out.str();
    const std::string why = err.str();
    EXPECT_NE(why.find("not completable"), std::string::npos) << why;
    EXPECT_NE(why.find("Door_Room"), std::string::npos) << why;
    EXPECT_NE(why.find("key 3"), std::string::npos) << why;
    EXPECT_NE(why.find("standing at"), std::string::npos) << why;
    // Found out by playing, not by running out of time.
    EXPECT_EQ(why.find("out of time"), std::string::npos) << why;
    EXPECT_LT(g->world->time().time, 900) << why;
}

// The runner's frames can run out before the game's clock does (the clock stands still while
// the game is paused or a death fades, and a long frame counts only its capped part): the run
// still fails with its reason, not with an empty one.
TEST_F(BotFixture, ARunWhoseClockFallsBehindItsFramesEndsOutOfTimeWithItsReason) {
    auto g = newGame(realProject(), 1);
    ASSERT_TRUE(g);
    autoplay::RunOptions o;
    o.dt = 0.5f;  // frames of half a second: the game's clock takes a tenth of each
    o.bot.difficulty = 1;
    o.bot.gameSecondsLimit = 10;
    o.scene = 1;
    std::ostringstream out, err;
    EXPECT_EQ(autoplay::run(*g->world, o, out, err), 1) << out.str();
    EXPECT_LT(g->world->time().time, 10.0) << "the game's clock ran out first: this case is not the one meant";
    const std::string why = err.str();
    EXPECT_NE(why.find("out of time after 10 s"), std::string::npos) << why;
    EXPECT_NE(out.str().find("result: not finished (out of time"), std::string::npos) << out.str();
}

TEST_F(BotFixture, ARecordedBotRunReplaysToTheSameState) {
    const std::string file = (dir / "run.scn").string();
    State recorded;
    {
        auto g = newGame(realProject(), 5);
        ASSERT_TRUE(g);
        autoplay::RunOptions o;
        o.bot.difficulty = 1;
        o.bot.gameSecondsLimit = 120;  // two minutes of the first level with its monsters
        o.scene = 1;
        o.seed = 5;
        o.record = file;
        std::ostringstream out, err;
        autoplay::run(*g->world, o, out, err);
        recorded = state(*g->world);
        ASSERT_EQ(recorded.scene, 1) << out.str();
    }
    std::vector<std::string> errors;
    auto scenario = engine::Scenario::load(file, errors);
    ASSERT_TRUE(scenario) << (errors.empty() ? "" : errors.front());
    ASSERT_TRUE(scenario->seed());
    EXPECT_EQ(*scenario->seed(), 5u);
    auto g = newGame(realProject(), *scenario->seed());
    ASSERT_TRUE(g);
    std::ostringstream out;
    EXPECT_EQ(scenario->run(*g->world, kDt, out), 0) << out.str();
    const State replayed = state(*g->world);
    EXPECT_EQ(replayed.text(), recorded.text());
    // The run went somewhere: the bot walked into the level.
    EXPECT_GT(std::hypot(recorded.player.x, recorded.player.z + 3), 2.0f) << recorded.text();
}

// The first level's ten details lie on ten distinct points of its twenty, drawn by the seed: two
// seeds, two draws; the same seed, the same draw.
TEST_F(BotFixture, TheFirstLevelsTenDetailsLieOnPointsTheSeedDraws) {
    auto draw = [&](unsigned long long seed) {
        auto g = newGame(realProject(), seed);
        std::set<std::string> points;
        if (!g) return points;
        EXPECT_TRUE(enterLevel(*g, 1));
        for (engine::SceneObject* d : g->world->findAllWithTag("KeyNight")) {
            EXPECT_EQ(d->parent()->tag(), "KeySpPoint") << d->path();
            points.insert(d->parent()->name());
        }
        return points;
    };
    const auto a = draw(1), b = draw(2), again = draw(1);
    EXPECT_EQ(a.size(), 10u) << "ten details, no point twice";
    EXPECT_EQ(b.size(), 10u);
    EXPECT_NE(a, b);
    EXPECT_EQ(a, again);
}

// A trap on a track is timed as a player watching it times it: a stretch of its track is clear
// while the trap is elsewhere for the whole crossing, the turn at its stop included.
TEST(TrackTiming, AStretchIsClearOnlyWhileTheTrapStaysAwayForTheWholeCrossing) {
    autoplay::interactions::Tracks::Track t;
    t.lo = 0;
    t.hi = 8;
    t.halfAlong = 0.15f;
    struct Case {
        const char* what;
        float at, velocity, from, to, t0, t1;
        bool clear;
    };
    const Case cases[] = {
        {"going away from the stretch", 4, 2, 1, 2, 0, 1, true},
        {"coming onto the stretch", 4, -2, 1, 2, 0, 2, false},
        {"on the stretch now, gone before he comes", 1.5f, 2, 1, 2, 1, 2, true},
        {"back from its stop while he is on it", 7, 2, 5.5f, 6.5f, 0, 2, false},
        {"turned at its stop, away again in time", 7.9f, -2, 7, 8, 1, 3, true},
        {"coming, but after he is off", 7, -2, 1, 2, 0, 1, true},
    };
    for (const Case& c : cases) {
        t.at = c.at;
        t.velocity = c.velocity;
        EXPECT_EQ(autoplay::interactions::Tracks::clearDuring(t, c.from, c.to, c.t0, c.t1), c.clear) << c.what;
    }
}

// The fifth level's harrow runs between its two stops in the cellar: its track is read from
// the stops, and it moves along it at its speed.
TEST_F(BotFixture, TheHarrowsTrackRunsBetweenItsStops) {
    auto g = newGame(realProject(), 1);
    ASSERT_TRUE(g);
    ASSERT_TRUE(enterLevel(*g, 5));
    autoplay::interactions::Tracks tracks;
    const auto first = tracks.read(*g->world);
    ASSERT_EQ(first.size(), 1u);
    const auto& t = first.front();
    // Stops at x 18.1 and 25.9, each 0.3 m thick; the blade is 0.3 m along its way.
    EXPECT_NEAR(t.hi - t.lo, 7.8f - 2 * (0.15f + 0.15f), 0.05f);
    EXPECT_NEAR(std::abs(t.velocity), 2.2f, 1e-4f);
    EXPECT_NEAR(std::abs(t.along.x), 1.0f, 1e-4f);
    EXPECT_GE(t.at, t.lo - 0.1f);
    EXPECT_LE(t.at, t.hi + 0.1f);
    for (int i = 0; i < int(0.5f / kDt); ++i) g->world->step(kDt);
    const auto later = tracks.read(*g->world);
    ASSERT_EQ(later.size(), 1u);
    EXPECT_NEAR(std::abs(later.front().at - t.at), 2.2f * 0.5f, 0.15f) << "half a second at 2.2 m/s (or a turn at a stop)";
}

// In the Watchmaker's house the study key lies in the workshop's chest of drawers: the bot
// opens the drawer (E) and takes the key that rides out with it, as a player does.
TEST_F(BotFixture, TheBotOpensTheWorkshopDrawerAndTakesTheStudyKey) {
    auto g = newGame(realProject(), 4);
    ASSERT_TRUE(g);
    autoplay::RunOptions o;
    o.bot.difficulty = 0;
    o.bot.gameSecondsLimit = 66;
    o.scene = 3;
    o.seed = 4;
    std::ostringstream out, err;
    autoplay::run(*g->world, o, out, err);
    ASSERT_EQ(g->world->activeScene(), 3) << out.str();
    engine::SceneObject* drawer = g->world->findPathAny("Level3/House/WorkshopDrawers/Drawer");
    ASSERT_TRUE(drawer);
    EXPECT_TRUE(drawer->getComponent<game::SkaffDoorOpen>()->_open) << out.str();
    // The key is in one of his slots (the key of a lock counts once it is in the hand).
    engine::SceneObject* player = g->world->findWithTag("Player");
    ASSERT_TRUE(player);
    auto* hands = player->getComponentInChildren<game::DragDropKey>();
    ASSERT_TRUE(hands);
    bool carried = false;
    for (const auto& slot : hands->_objInventar)
        if (engine::SceneObject* so = slot.get())
            if (auto* it = so->getComponent<game::Item>()) carried = carried || it->KeyIndex == 3;
    EXPECT_TRUE(carried) << out.str();
    EXPECT_NE(out.str().find("goes for the drawer with the key for"), std::string::npos) << out.str();
}

// The farm bedroom's outer door is shut: the narrow doorway's sliver of walkable ground under
// its thin leaf is closed with it, so the way in goes round by the doors that are open to the
// mesh, and the bot never takes the room for reachable through the shut door.
TEST_F(BotFixture, AShutDoorsThinLeafClosesTheNarrowDoorwayUnderIt) {
    auto g = newGame(realProject(), 1);
    ASSERT_TRUE(g);
    ASSERT_TRUE(enterLevel(*g, 2));
    engine::NavMesh* nav = engine::navMesh(*g->world);
    ASSERT_TRUE(nav && nav->hasMesh());
    engine::SceneObject* leaf = g->world->findPathAny("Level2/Farmhouse/Bedroom/N2/Door/Leaf");
    ASSERT_TRUE(leaf);
    std::vector<engine::NavMesh::Box> closed;
    for (auto* c : leaf->getComponentsInChildren<engine::Collider>())
        if (!c->isTrigger) closed.push_back({c->bounds().min, c->bounds().max});
    ASSERT_EQ(closed.size(), 1u);
    const engine::Vec3 inside{-20, 0, -3};
    // From the yard before the door, and from beside the door along the wall.
    for (const engine::Vec3 outside : {engine::Vec3{-20, 0, 1.5f}, engine::Vec3{-18.4f, 0, -0.5f}}) {
        engine::NavPath open, shut;
        ASSERT_TRUE(nav->calculatePath(outside, inside, open));
        EXPECT_TRUE(autoplay::interactions::crosses(open.corners, closed)) << "the open way is through the doorway";
        ASSERT_TRUE(nav->calculatePathAvoiding(outside, inside, closed, shut));
        EXPECT_FALSE(autoplay::interactions::crosses(shut.corners, closed)) << outside.x << ", " << outside.z;
        EXPECT_GT(shut.length(), open.length() + 10) << "round by the kitchen, from " << outside.x << ", " << outside.z;
    }
}

// The cellar's alcove gate stands in the wall of the long flooded corridor: shut, it closes the
// alcove behind it and not the corridor beside it, so the well room beyond stays within reach
// once its own grate is open; shut, the grate still closes the well room's passage.
TEST_F(BotFixture, AShutGateClosesWhatIsBehindItNotTheCorridorBesideIt) {
    auto g = newGame(realProject(), 1);
    ASSERT_TRUE(g);
    ASSERT_TRUE(enterLevel(*g, 4));
    engine::NavMesh* nav = engine::navMesh(*g->world);
    ASSERT_TRUE(nav && nav->hasMesh());
    auto boxesOf = [&](const std::string& path) {
        std::vector<engine::NavMesh::Box> out;
        engine::SceneObject* o = g->world->findPathAny(path);
        EXPECT_TRUE(o) << path;
        if (o)
            for (auto* c : o->getComponentsInChildren<engine::Collider>())
                if (!c->isTrigger && c->inWorld()) out.push_back({c->bounds().min, c->bounds().max});
        return out;
    };
    const auto gate = boxesOf("Level4/Level4_Items/AlcoveGate");
    const auto grate = boxesOf("Level4/Level4_Items/WellGrate/Leaf");
    ASSERT_FALSE(gate.empty());
    ASSERT_FALSE(grate.empty());
    engine::SceneObject* player = g->world->findWithTag("Player");
    ASSERT_TRUE(player);
    const engine::Vec3 from = player->transform().position();
    const engine::Vec3 wellRoom{8.7f, 0.15f, -22.4f}, alcove{18.5f, 0.15f, -12.2f};
    auto both = gate;
    both.insert(both.end(), grate.begin(), grate.end());
    struct Case {
        const std::vector<engine::NavMesh::Box>* closed;
        engine::Vec3 at;
        bool reachable;
        const char* what;
    };
    const Case cases[] = {
        {&gate, wellRoom, true, "the well room past the shut alcove gate"},
        {&gate, alcove, false, "the alcove behind its shut gate"},
        {&both, wellRoom, false, "the well room behind its shut grate"},
        {&grate, alcove, true, "the alcove with its gate open"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nav->reachableFrom(from, *c.closed, {c.at}, 1.0f)[0], c.reachable) << c.what;
        engine::NavPath way;
        if (c.reachable) {
            ASSERT_TRUE(nav->calculatePathAvoiding(from, c.at, *c.closed, way)) << c.what;
            ASSERT_FALSE(way.corners.empty()) << c.what;
            EXPECT_LT(std::hypot(way.corners.back().x - c.at.x, way.corners.back().z - c.at.z), 1.0f) << c.what;
            EXPECT_FALSE(autoplay::interactions::crosses(way.corners, *c.closed)) << c.what;
        }
    }
}

}  // namespace
}  // namespace flowtest
