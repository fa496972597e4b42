// The bot's foresight of the monsters on the real first level: what a monster's eyes reach
// (its view cone, the house's walls, right beside it whichever way it looks), when a walk comes
// into its view, and where the nearest cover from it is.
#include <cmath>

#include "autoplay/Survival.h"
#include "engine/physics/Collider.h"
#include "game/enemies/EnemyFixture.h"

namespace flowtest {
namespace {

using engine::Vec3;

class Foresight : public EnemyFixture {
protected:
    // The basic monster of easy mode alone, standing by the front of the house and looking
    // west along it, held there (the light holds it: no walk to foresee).
    game::EnemyCore* standingWatcher() {
        enterLevel(1);
        auto* m = monster<game::EnemyAI>(1, "Back", "EnemyBasic");
        onlyThis(m);
        m->Appear(10, -1, 270);
        m->navagent->isStopped = true;
        step(1);
        m->_fonaricHelth = true;
        return m;
    }
    std::vector<game::EnemyCore*> monsters() const { return world->findObjectsOfType<game::EnemyCore>(); }
};

struct SeenCase {
    const char* what;
    Vec3 at;
    bool seen;
};

TEST_F(Foresight, SeesWhatItsEyesReachAndWhoStandsBesideIt) {
    game::EnemyCore* m = standingWatcher();
    autoplay::Foresight sight(*world);
    sight.update(monsters(), false);
    ASSERT_EQ(sight.tracks(), 1);
    for (const SeenCase& c : {SeenCase{"in front, in the open", {4, 0, -3}, true},
                              SeenCase{"in front, behind the house's front wall", {4, 0, 3}, false},
                              SeenCase{"behind it, some way off", {16, 0, -1}, false},
                              SeenCase{"right behind it", {12, 0, -1}, true},
                              SeenCase{"in front, beyond its sight", {-9, 0, -3}, false}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sight.sees(c.at, 0, false) == m, c.seen);
    }
    // Ghost mode: only the Watchmaker looks.
    sight.update(monsters(), true);
    EXPECT_EQ(sight.tracks(), 0);
    EXPECT_EQ(sight.sees({4, 0, -3}, 0, false), nullptr);
}

TEST_F(Foresight, AWalkOutOfTheHouseIsSeenAtTheDoor) {
    standingWatcher();
    autoplay::Foresight sight(*world);
    sight.update(monsters(), false);
    Vec3 where;
    // From the hall out through the front door and along the front of the house.
    const float when = sight.exposure({{0, 0, 3}, {0, 0, -1}, {4, 0, -3}}, 4, 1, 5, false, &where);
    EXPECT_GT(when, 0.3f);
    EXPECT_LT(when, 1.6f);
    EXPECT_LT(where.z, 1.0f);
    // Staying in the hall is never seen.
    EXPECT_LT(sight.exposure({{0, 0, 3}, {0, 0, 5}}, 4, 1, 1.5f, false), 0);
}

TEST_F(Foresight, CoverIsNearAndOutOfItsSight) {
    game::EnemyCore* m = standingWatcher();
    autoplay::Foresight sight(*world);
    sight.update(monsters(), false);
    const Vec3 door{0, 0.1f, -1.2f};
    ASSERT_EQ(sight.sees(door, 0, false), m);
    const auto spot = sight.cover(door, 4, 1, 9, false);
    ASSERT_TRUE(spot);
    EXPECT_LT(std::hypot(spot->x - door.x, spot->z - door.z), 9.5f);
    EXPECT_EQ(sight.sees(*spot, 0, false), nullptr);
    // A place already unseen is its own cover.
    const auto here = sight.cover({0, 0.1f, 3}, 4, 1, 9, false);
    ASSERT_TRUE(here);
    EXPECT_NEAR(here->z, 3, 1e-3);
    // Beside it: close by, whichever way it looks; a step off in front of it, not.
    EXPECT_EQ(sight.closeBy({11, 0.1f, -1}, 1), m);
    EXPECT_EQ(sight.closeBy({4, 0.1f, -1}, 1), nullptr);
}

// By the shut gate behind the house, in the sight of a monster along the strip: the mesh goes on
// through the gate into the field beyond, he does not. Cover is sought on his side of it.
TEST_F(Foresight, CoverIsNeverBeyondAShutGate) {
    game::EnemyCore* m = standingWatcher();
    m->Appear(9, 20.5, 270);
    step(1);
    autoplay::Foresight sight(*world);
    sight.update(monsters(), false);
    const Vec3 byGate{-1, 0.1f, 21.2f};
    ASSERT_EQ(sight.sees(byGate, 0, false), m);
    engine::SceneObject* bars = world->find("Level1/Level1_Items/Gate/Bars");
    ASSERT_NE(bars, nullptr);
    auto* box = bars->getComponent<engine::Collider>();
    ASSERT_NE(box, nullptr);
    const auto open = sight.cover(byGate, 7, 1, 9, false);
    ASSERT_TRUE(open);
    EXPECT_GT(open->z, box->bounds().max.z) << "with the gate left out, the nearest cover is beyond it";
    sight.setClosed({{box->bounds().min, box->bounds().max}});
    const auto shut = sight.cover(byGate, 7, 1, 9, false);
    ASSERT_TRUE(shut);
    EXPECT_LT(shut->z, box->bounds().min.z);
    EXPECT_EQ(sight.sees(*shut, 0, false), nullptr);
}

}  // namespace
}  // namespace flowtest
