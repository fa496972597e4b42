// Ladders and teleporters on the real levels: the bot's route goes over them, the monsters'
// does not, and the bot climbs.
#include <gtest/gtest.h>

#include <iostream>
#include <optional>
#include <sstream>

#include "autoplay/Climb.h"
#include "autoplay/Run.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/interaction/BoxHaveClock.h"
#include "game/interaction/Item.h"
#include "game/interaction/SkaffDoorOpen.h"
#include "game/menu/FlowFixture.h"
#include "game/player/CameraFPS.h"
#include "game/player/FPSCharControlerPlayer.h"
#include "game/state/AllScore.h"
#include "game/ui/DesktopOptions.h"

namespace flowtest {
namespace {

using engine::NavRoute;
using engine::Vec3;

class ClimbFixture : public FlowFixture {
protected:
    // Into `level` from the level choice, with the bot's links on the mesh.
    void enter(int level, int difficulty = 0) {
        autoplay::installLinks(*world);
        boot(0);
        game::AllScore::DifficultLevel = difficulty;
        menu().PrivasiOk();
        menu().ChouseLevel(level);
        run(3.0f);
        ASSERT_EQ(world->activeScene(), level);
    }
    engine::NavMesh& nav() { return *engine::navMesh(*world); }
    Vec3 player() { return world->findWithTag("Player")->transform().position(); }
    // The ladder's link of that level (the one whose foot is nearest the point).
    engine::NavLink ladderNear(const Vec3& at) {
        engine::NavLink best;
        float d = 1e9f;
        for (const auto& l : nav().links())
            if (l.kind == engine::NavLinkSite::Kind::Climb && glm::length(l.start - at) < d) best = l, d = glm::length(l.start - at);
        EXPECT_LT(d, 3.0f) << "no ladder there";
        return best;
    }

    // The keyboard and the mouse, as the bot's are: keys down and up, the look turned by mouse motion.
    autoplay::ClimbControls controls() {
        return {[this](engine::Key k, bool down) { engine::input(*world).setKey(k, down); },
                [this](const Vec3& at) {
                    engine::SceneObject* p = world->findWithTag("Player");
                    auto* look = p->getComponent<game::CameraFPS>();
                    const Vec3 d = at - p->transform().position();
                    float turn = float(std::atan2(d.x, d.z) * 180 / M_PI) - look->_Playerfinal.y;
                    turn = std::remainder(turn, 360.0f);
                    engine::Input& in = engine::input(*world);
                    const float perPixel = std::max(1e-3f, look->speed * in.mouseAxisScale * std::clamp(look->smooth, 0.05f, 1.0f));
                    in.addMouseDelta({std::clamp(turn / perPixel, -400.0f, 400.0f), 0});
                    return std::abs(turn) < 6;
                }};
    }
    // Walks to where the climbing route's way to `to` leaves the ground, crosses the link there
    // (the crossing that begins is `crossing`) and walks on to `to`; the seconds the crossing
    // took, or a negative number when he did not get there (within `near` metres).
    float crossTo(const Vec3& to, float seconds, float near, const std::string& crossing) {
        engine::NavPath way;
        EXPECT_TRUE(nav().calculatePath(player(), to, way, NavRoute::Climbing));
        EXPECT_EQ(way.links.size(), 1u);
        if (way.links.empty()) return -1;
        const auto c = controls();
        auto walkTo = [&](const Vec3& at) {
            for (int i = 0; i < 600 && std::hypot(player().x - at.x, player().z - at.z) > 0.3f; ++i) {
                c.face(at + Vec3(0, 1.6f, 0));
                c.key(engine::Key::W, true);
                step();
            }
            c.key(engine::Key::W, false);
            step(20);
        };
        autoplay::Climb climb;
        const Vec3 leaves = way.corners[way.links[0].corner];
        for (int i = 0; i < 600 && !climb.begin(way, player()); ++i) {
            c.face(leaves + Vec3(0, 1.6f, 0));
            c.key(engine::Key::W, true);
            step();
        }
        if (!climb.active()) return -1;
        EXPECT_EQ(climb.what().rfind(crossing, 0), 0u) << climb.what();
        auto* ctl = world->findWithTag("Player")->getComponent<game::FPSCharControlerPlayer>();
        float t = 0;
        while (t < seconds && climb.busy(player(), ctl->_lestnicaVert, kDt, c)) {
            step();
            t += kDt;
        }
        step(30);
        walkTo(to);
        const bool there = std::hypot(player().x - to.x, player().z - to.z) < near && std::abs(player().y - to.y) < 0.6f;
        return there ? t : -1;
    }
};

// What lies up a ladder or past a teleporter only: the detail spawn points, keys, doors, crystals
// and the receptacle that the player's route reaches from the spawn and the monsters' does not (every
// door open). Printed for the designers; nothing the ground reaches is lost to the links.
TEST_F(ClimbFixture, TheSurveyOfWhatOnlyTheLinksReach) {
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        TearDown();
        SetUp();
        enter(level);
        std::vector<Vec3> points;
        std::vector<std::string> names;
        world->forEachObject([&](engine::SceneObject& o) {
            if (!o.activeInHierarchy()) return;
            const bool point = o.tag() == "KeySpPoint";
            const bool receptacle = o.getComponent<game::BoxHaveClock>() != nullptr;
            const auto* door = o.getComponent<game::SkaffDoorOpen>();
            const auto* item = o.getComponent<game::Item>();
            const bool crystal = item && (item->_choseMove == game::ChouseMove::GhostCrisltall || item->_choseMove == game::ChouseMove::_HelthPluss);
            if (point || receptacle || crystal || (door && door->_door) || (item && item->KeyIndex > 0)) {
                points.push_back(o.transform().position());
                names.push_back(o.path());
            }
        });
        ASSERT_FALSE(points.empty());
        // Reached: the mesh comes near it from the spawn, and the way there gets there.
        auto reached = [&](NavRoute route) {
            std::vector<bool> r = nav().reachableFrom(player(), {}, points, 1.6f, route);
            for (size_t i = 0; i < points.size(); ++i) {
                engine::NavPath way;
                r[i] = r[i] && nav().calculatePath(player(), points[i], way, route) && way.status == engine::NavPathStatus::Complete;
            }
            return r;
        };
        const auto walk = reached(NavRoute::Walking), climb = reached(NavRoute::Climbing);
        std::ostringstream report;
        report << "level " << level << ": " << nav().links().size() << " links;";
        for (const engine::NavLink& l : nav().links())
            report << " [" << (l.kind == engine::NavLinkSite::Kind::Climb ? "ladder" : "teleporter") << " (" << l.start.x << ", " << l.start.y
                   << ", " << l.start.z << ") -> (" << l.end.x << ", " << l.end.y << ", " << l.end.z << ")]";
        int only = 0, none = 0;
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_TRUE(!walk[i] || climb[i]) << names[i] << ": the ground reaches it and the links lose it";
            if (climb[i] && !walk[i]) report << "\n  only by a link: " << names[i], ++only;
            if (!climb[i]) report << "\n  not reached at all: " << names[i], ++none;
        }
        report << "\n  " << only << " only by a link, " << none << " not reached, of " << points.size();
        std::cout << report.str() << "\n";
    }
}

// The well's ladder in the cellars: the player's route from the well room to the yard goes up
// it; the monsters' keeps to the ground and goes round by the stair, several times as far.
TEST_F(ClimbFixture, ThePlayersRouteClimbsTheWellLadderAndTheMonstersGoesRound) {
    enter(4);
    const engine::NavLink well = ladderNear(Vec3(3, 0, -22));
    EXPECT_GT(well.end.y - well.start.y, 3.5f);
    engine::NavPath climb, walk;
    ASSERT_TRUE(nav().calculatePath(well.start, well.end, climb, NavRoute::Climbing));
    EXPECT_EQ(climb.status, engine::NavPathStatus::Complete);
    for (auto& c : climb.corners) std::cout << "corner " << c.x << "," << c.y << "," << c.z << "\n";
    ASSERT_EQ(climb.links.size(), 1u);
    EXPECT_EQ(climb.links[0].kind, engine::NavLinkSite::Kind::Climb);
    ASSERT_TRUE(nav().calculatePath(well.start, well.end, walk, NavRoute::Walking));
    EXPECT_TRUE(walk.links.empty());
    EXPECT_GT(walk.length(), 3 * climb.length());
}

// The real levels' ladders.
struct Ladder {
    int level;
    const char* name;
    Vec3 foot;
    bool wallBehind;  // it stands against a wall (or in a shaft) that holds the climber too
};
constexpr Ladder kLadders[] = {
    {1, "the tunnel's ladder", {8, 0, -20}, true},
    {2, "the barn's loft ladder", {22.5f, 0, 21}, false},
    {3, "the tower's ladder", {12.5f, 0, 7}, false},
    {4, "the well's ladder", {3, 0, -22}, true},
};

class LadderFixture : public ClimbFixture {
protected:
    // A fresh game in the ladder's level, in keyboard mode; its link.
    engine::NavLink enterAt(const Ladder& k) {
        TearDown();
        SetUp();
        enter(k.level);
        game::setKeyboardMode(*world, true);
        return ladderNear(k.foot);
    }
};

// Through the game's input alone: up each level's ladder (W, turning to stay over its foot) to
// its landing, and down again (S, facing it), alive, with every crystal.
TEST_F(LadderFixture, TheBotClimbsTheLaddersUpAndDownAsAPlayerDoes) {
    for (const Ladder& k : kLadders) {
        SCOPED_TRACE(k.name);
        const engine::NavLink l = enterAt(k);
        const int crystals = game::AllScore::CurentPlayerHelth;
        // A step before the ladder, on the side away from its landing.
        Vec3 away(l.start.x - l.end.x, 0, l.start.z - l.end.z);
        away = glm::normalize(away);
        world->findWithTag("Player")->transform().setPosition(l.start + away * 1.5f + Vec3(0, 0.05f, 0));
        step(10);
        const Vec3 below = player();
        const float up = crossTo(l.end, 15, 0.5f, "up the ladder");
        EXPECT_GT(up, 0) << "he stands at (" << player().x << ", " << player().y << ", " << player().z << ")";
        EXPECT_GT(player().y, l.start.y + 2.5f);
        const float down = crossTo(below, 15, 0.5f, "down the ladder");
        EXPECT_GT(down, 0) << "he stands at (" << player().x << ", " << player().y << ", " << player().z << ")";
        EXPECT_LT(player().y, l.start.y + 0.5f);
        EXPECT_EQ(game::AllScore::CurentPlayerHelth, crystals);
        EXPECT_FALSE(game::FPSCharControlerPlayer::_playerdead);
        std::cout << k.name << ": up " << l.end.y - l.start.y << " m in " << up << " s, down in " << down << " s\n";
    }
}

// A player who stands at a ladder's foot facing it and only holds W goes up and steps off onto
// its landing: the ladder itself holds him while he climbs (forward and up go together on a
// ladder), so he does not walk out of the back of its volume and drop where no wall stands
// behind it (the barn's loft, the tower; the tunnel's and the well's ladders stand against walls).
TEST_F(LadderFixture, APlayerHoldingWClimbsOntoTheLanding) {
    for (const Ladder& k : kLadders) {
        if (k.wallBehind) continue;
        SCOPED_TRACE(k.name);
        const engine::NavLink l = enterAt(k);
        Vec3 toward(l.end.x - l.start.x, 0, l.end.z - l.start.z);
        toward = glm::normalize(toward);
        engine::SceneObject* p = world->findWithTag("Player");
        p->transform().setPosition(l.start - toward * 0.6f + Vec3(0, 0.05f, 0));
        auto* look = p->getComponent<game::CameraFPS>();
        look->_Playerfinal.y = float(std::atan2(toward.x, toward.z) * 180 / M_PI);
        look->camFinel.x = 0;
        step(10);
        const int crystals = game::AllScore::CurentPlayerHelth;
        engine::input(*world).setKey(engine::Key::W, true);
        // W is let go once he has left the ladder high up (beyond the landing lies more level).
        auto* body = p->getComponent<game::FPSCharControlerPlayer>();
        float top = player().y;
        bool climbed = false;
        for (int i = 0; i < int(8 / kDt) && !game::FPSCharControlerPlayer::_playerdead; ++i) {
            step(1);
            top = std::max(top, player().y);
            climbed = climbed || body->_lestnicaVert;
            if (climbed && !body->_lestnicaVert && player().y > l.end.y - 0.3f) break;
        }
        engine::input(*world).setKey(engine::Key::W, false);
        step(30);
        EXPECT_GT(player().y, l.end.y - 0.3f) << "he rose to " << top << " and stands at (" << player().x << ", " << player().y << ", "
                                              << player().z << "); the landing is at " << l.end.y;
        EXPECT_EQ(game::AllScore::CurentPlayerHelth, crystals);
        EXPECT_FALSE(game::FPSCharControlerPlayer::_playerdead);
    }
}

// The cellar hatch of the farm: walked into, it takes him to the yard by the well.
TEST_F(ClimbFixture, TheBotTakesTheCellarHatchToTheYard) {
    enter(2);
    game::setKeyboardMode(*world, true);
    engine::NavLink hatch;
    for (const auto& l : nav().links())
        if (l.kind == engine::NavLinkSite::Kind::Warp) hatch = l;
    ASSERT_EQ(hatch.kind, engine::NavLinkSite::Kind::Warp);
    EXPECT_FALSE(hatch.bothWays);
    // In the farmhouse, a few steps from the hatch where nothing stands between (the yard is far
    // round by the doors, and near through the hatch).
    std::optional<Vec3> before;
    for (const Vec3 dir : {Vec3(0, 0, -1), Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 0, 1)}) {
        engine::RaycastHit hit;
        engine::NavHit edge;
        const Vec3 at = hatch.start + dir * 1.3f;
        if (!engine::physics(*world)->raycast(hatch.start + Vec3(0, 1, 0), dir, hit, 1.6f, engine::LayerMask::everything(), engine::QueryTriggers::Ignore) && !nav().raycast(hatch.start, at, edge)) {
            before = at;
            break;
        }
    }
    ASSERT_TRUE(before) << "no free side";
    world->findWithTag("Player")->transform().setPosition(*before + Vec3(0, 0.05f, 0));
    step(10);
    EXPECT_GT(crossTo(hatch.end, 5, 1.5f, "into the teleporter"), 0) << "he stands at (" << player().x << ", " << player().y << ", " << player().z << ")";
}

}  // namespace
}  // namespace flowtest
