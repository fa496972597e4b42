// The spawners: the random draws (counts lowered to the points, no point twice in a run, the
// same seed the same draw), the gathering of tagged points, and the enemy spawners of the first
// level placing the real monster templates, again after a revival.
#include <algorithm>
#include <set>

#include "engine/core/Random.h"
#include "game/enemies/EnemWaypoint.h"
#include "game/level/Spawners.h"
#include "game/menu/FlowFixture.h"
#include "game/menu/LevelDifficul.h"
#include "game/player/FPSCharControlerPlayer.h"

namespace flowtest {
namespace {

// One draw: how many points there are, how many are wanted, and how many must come out. The table
// covers more wanted than available (8 of 5 gives 5), an exact fit, fewer wanted, and zero or
// negative wishes and an empty zone, which must all give an empty result.
struct DrawCase {
    int points, wanted, placed;
};
class Draws : public ::testing::TestWithParam<DrawCase> {};

// Checks the index draw on its own, without a world: the result's size, its distinctness, its
// range and its repeatability.
TEST_P(Draws, AreLoweredToThePointsAndNeverRepeatAPoint) {
    const DrawCase& c = GetParam();
    for (uint64_t seed : {1u, 7u, 12345u}) {
        engine::Random r(seed);
        int draws = 0;
        // The last argument receives the number of draws made. It is checked only as a lower
        // bound, because a draw that hits a point already taken adds to it without adding to the
        // result.
        const std::vector<int> got = game::drawDistinct(r, c.points, c.wanted, &draws);
        EXPECT_EQ(int(got.size()), c.placed);
        EXPECT_EQ(std::set<int>(got.begin(), got.end()).size(), got.size()) << "a point used twice";
        for (int i : got) EXPECT_TRUE(i >= 0 && i < c.points);
        EXPECT_GE(draws, c.placed);
        // A second generator is needed here: r has already moved on, so drawing from it again
        // would not start from the seed.
        engine::Random again(seed);
        EXPECT_EQ(game::drawDistinct(again, c.points, c.wanted), got) << "the same seed draws the same";
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, Draws,
                         ::testing::Values(DrawCase{5, 8, 5}, DrawCase{3, 3, 3}, DrawCase{10, 4, 4}, DrawCase{4, 0, 0},
                                           DrawCase{4, -2, 0}, DrawCase{0, 3, 0}, DrawCase{1, 1, 1}));

// Ten of twenty points leave a great many possible results. At least five of the six must differ,
// so a single coincidence between two seeds is tolerated.
TEST(Draws, DifferentSeedsDrawDifferently) {
    std::set<std::vector<int>> seen;
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        engine::Random r(seed);
        seen.insert(game::drawDistinct(r, 20, 10));
    }
    EXPECT_GT(seen.size(), 4u);
}

class SpawnerWorld : public FlowFixture {
protected:
    // Creates a tagged object at a position. A null parent is used for the zones themselves; the
    // points inside them pass their zone or a group.
    engine::SceneObject& point(const char* name, engine::SceneObject* parent, const char* tag, engine::Vec3 at = {0, 0, 0}) {
        engine::SceneObject& o = world->createObject(name, parent);
        o.setTag(tag);
        o.transform().setPosition(at);
        return o;
    }
    // Goes through the menu like a player. The difficulty has to be set before the level is
    // chosen, since it decides which zones are on. The 1.1 seconds let the level change happen,
    // and the 30 frames let the spawners finish, as they place one monster a frame.
    void enterLevel(int id) {
        boot(0);
        menu().PrivasiOk();
        world->findObjectOfType<game::LevelDifficul>()->DifficulNow(id);
        menu().ChouseLevel(1);
        run(1.1f);
        step(30);
        ASSERT_EQ(world->activeScene(), 1);
    }
    // Finds a zone's monsters by their direct parent, so it relies on the spawner hanging each one
    // right under its zone. Enemies without a parent are passed over.
    std::vector<engine::SceneObject*> placedIn(const std::string& zone) const {
        std::vector<engine::SceneObject*> out;
        for (engine::SceneObject* e : world->findAllWithTag("Enemy"))
            if (e->transform().parent() && e->transform().parent()->name() == zone) out.push_back(e);
        return out;
    }
};

// The expected order is depth first: B lies inside Group, which was made before C, so B comes
// before C. Group carries another tag and is left out itself, yet it is still searched. Hidden has
// the right tag but sits under a switched-off parent, so it does not count.
TEST_F(SpawnerWorld, PointsAreTheZoneAndItsActiveDescendantsThatCarryTheTag) {
    boot(0);
    engine::SceneObject& zone = point("Zone", nullptr, "WayPoint");
    point("A", &zone, "WayPoint");
    engine::SceneObject& group = point("Group", &zone, "Untagged");
    point("B", &group, "WayPoint");
    point("Other", &group, "KeySpPoint");
    engine::SceneObject& off = point("Off", &zone, "Untagged");
    point("Hidden", &off, "WayPoint");
    off.setActive(false);
    point("C", &zone, "WayPoint");
    const game::PointList got = game::GetChildsWithTag(&zone, "WayPoint");
    std::vector<std::string> names;
    for (const auto& p : got) names.push_back(p->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Zone", "A", "B", "C"}));
    EXPECT_TRUE(game::GetChildsWithTag(nullptr, "WayPoint").empty());
}

// Each zone of each difficulty places its monsters from the real templates, one per point
// drawn, each patrolling all the points of its zone.
struct ZoneCase {
    int id;
    const char* zone;
    const char* monster;
    int count;
};
class LevelZones : public SpawnerWorld, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(LevelZones, PlaceTheirMonstersOnDistinctPoints) {
    const ZoneCase& c = GetParam();
    enterLevel(c.id);
    const auto placed = placedIn(c.zone);
    ASSERT_EQ(int(placed.size()), c.count) << c.zone;
    const engine::SceneObject* zone = placed.front()->transform().parent();
    // The cast is needed because the search takes a non-const pointer, while the zone is held as
    // const here.
    const game::PointList points = game::GetChildsWithTag(const_cast<engine::SceneObject*>(zone), "WayPoint");
    std::set<const engine::SceneObject*> used;
    for (const engine::SceneObject* e : placed) {
        EXPECT_EQ(e->name(), c.monster);
        const auto* w = e->getComponent<game::EnemWaypoint>();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->_enemySpountPoint.size(), points.size());
        // It stood on one of the points when it was made: the nearest is its own.
        const engine::SceneObject* nearest = nullptr;
        // Larger than any distance inside the level, so the first point compared always becomes
        // the first candidate.
        float best = 1e9f;
        for (const auto& p : points) {
            const float d = glm::distance(p->transform().position(), e->transform().position());
            if (d < best) best = d, nearest = p.get();
        }
        used.insert(nearest);
    }
    EXPECT_EQ(int(used.size()), c.count) << "two monsters started on one point";
}

// HardZone_Back is the one case with two monsters, and so the one in which two could share a
// point; the other rows check the kind and the number.
INSTANTIATE_TEST_SUITE_P(
    Difficulties, LevelZones,
    ::testing::Values(ZoneCase{0, "GhostZone_Back", "EnemyBasic", 1}, ZoneCase{0, "GhostZone_Field", "Pugalo", 1},
                      ZoneCase{1, "EasyZone_Back", "EnemyBasic", 1}, ZoneCase{1, "EasyZone_NE", "PugaloWight", 1},
                      ZoneCase{1, "EasyZone_Garden", "SmallHiha", 1}, ZoneCase{2, "HardZone_Back", "EnemyBasic", 2},
                      ZoneCase{2, "HardZone_Right", "Watchmaker", 1}));

TEST_F(SpawnerWorld, EveryDifficultyHasTheBasicMonsterAndAScarecrowAndOnlyHardTheWatchmaker) {
    for (int id : {0, 1, 2}) {
        SCOPED_TRACE(id);
        enterLevel(id);
        std::set<std::string> kinds;
        for (engine::SceneObject* e : world->findAllWithTag("Enemy")) kinds.insert(e->name());
        EXPECT_TRUE(kinds.count("EnemyBasic"));
        EXPECT_TRUE(kinds.count("Pugalo"));
        EXPECT_EQ(kinds.count("Watchmaker"), id == 2 ? 1u : 0u);
        if (id == 2) {
            EXPECT_GT(world->findAllWithTag("Enemy").size(), 5u);
        }
    }
}

// Asks for three more monsters than there are points. The spawner writes the lowered count back
// into its own field, which is why _amtEnemy itself is checked after the call.
TEST_F(SpawnerWorld, AWantedCountAbovethePointsIsLoweredForGoodAndARunCostsAFrameADraw) {
    enterLevel(2);
    game::EnemySpoun* s = nullptr;
    for (game::EnemySpoun* e : world->findObjectsOfType<game::EnemySpoun>())
        if (e->_keyZonName == "HardZone_Back") s = e;
    ASSERT_TRUE(s);
    const int points = int(s->_SpounPointEnemy.size());
    // The zone is emptied and a frame passes first, so that the counts below hold only monsters of
    // the new run.
    for (engine::SceneObject* e : placedIn("HardZone_Back")) world->destroy(*e);
    step();
    s->_amtEnemy = points + 3;
    s->SpounEnemy();
    EXPECT_EQ(s->_amtEnemy, points);
    EXPECT_EQ(placedIn("HardZone_Back").size(), 1u);  // the first draw at once, then one a frame
    // More frames than points are needed, because a draw that hits a taken point also costs a
    // frame. If the draws are uniform, 4 points take about 8.3 draws on average, and 24 frames are
    // allowed.
    step(points * 6);
    EXPECT_EQ(int(placedIn("HardZone_Back").size()), points);
}

// Covers two ways to have no usable zone: a name that finds nothing, and a real zone that is
// switched off. The right name is put back in between, so the second half fails to place for the
// second reason alone.
TEST_F(SpawnerWorld, AZoneThatIsNotThereOrNotActivePlacesNothing) {
    enterLevel(1);
    auto* s = world->findObjectsOfType<game::EnemySpoun>().front();
    const size_t before = world->findAllWithTag("Enemy").size();
    const std::string zone = s->_keyZonName;
    s->_keyZonName = "NoSuchZone";
    s->SpounEnemy();
    step(10);
    EXPECT_EQ(world->findAllWithTag("Enemy").size(), before);
    s->_keyZonName = zone;
    engine::SceneObject* z = world->find(zone);
    // The points are children too, so the number is compared with itself before and after the run
    // and not with a fixed count.
    const size_t children = z->transform().children().size();
    z->setActive(false);
    s->SpounEnemy();
    step(10);
    EXPECT_EQ(z->transform().children().size(), children);
}

// Reseeding comes before entering the level, because the spawners draw while it starts. Positions
// are rounded to whole units, so small differences do not count, and the lists are compared in
// order.
TEST_F(SpawnerWorld, SeedsPlaceTheMonstersDifferentlyAndTheSameSeedTheSame) {
    auto placement = [&](uint64_t seed) {
        world->random().reseed(seed);
        enterLevel(2);
        std::vector<float> xs;
        for (engine::SceneObject* e : world->findAllWithTag("Enemy")) xs.push_back(std::round(e->transform().position().x));
        return xs;
    };
    const auto a = placement(3);
    const auto again = placement(3);
    std::set<std::vector<float>> others;
    for (uint64_t seed : {4u, 5u, 6u, 7u}) others.insert(placement(seed));
    EXPECT_EQ(a, again);
    EXPECT_GT(others.size(), 1u);
}

// The ghost-crystal and repeat-after-death spawners, on points made for the case.
TEST_F(SpawnerWorld, GhostCrystalsPlacedAreThoseNotPickedUpYet) {
    // The number placed is the wanted 3 less those picked up, never below zero: 2 picked leaves 1,
    // and 5 picked leaves 0. Four points are always enough, so they never limit the result.
    for (auto [picked, placed] : {std::pair{0, 3}, std::pair{2, 1}, std::pair{3, 0}, std::pair{5, 0}}) {
        SCOPED_TRACE(picked);
        boot(0);
        // Set before the spawner is created, so that the count is in place when it starts.
        game::AllScore::_ghostSpaunCritall = picked;
        engine::SceneObject& zone = point("CrystalZone", nullptr, "Untagged");
        for (int i = 0; i < 4; ++i) point(("P" + std::to_string(i)).c_str(), &zone, "KeySpPoint", {float(i), 0, 0});
        auto& s = world->createObject("Spawner").addComponent<game::GhostSpaun>();
        s._keyZonName = "CrystalZone";
        s._detalePref = engine::TemplateRef{"ClockDetail"};
        s._amtDetale = 3;
        run(1);
        EXPECT_EQ(int(world->findAllWithTag("KeyNight").size()), placed);
        // The next round uses the same zone name and counts by the same tag, so crystals, zone and
        // spawner are removed and a frame passes before it begins.
        for (engine::SceneObject* d : world->findAllWithTag("KeyNight")) world->destroy(*d);
        world->destroy(zone);
        world->destroy(s.object());
        step();
    }
}

TEST_F(SpawnerWorld, RepeatSpawnerWithTooFewPointsNeverPlacesAndWithEnoughPlacesAgainAfterADeath) {
    enterLevel(1);
    // The fields are filled before the next step, in which the spawner first runs. It gets its
    // points as a list and not by tag, so they can stay untagged; three of them stand at x -15,
    // -14 and -13.
    auto make = [&](const char* name, int points, int count) -> game::LocalSpounEnemy& {
        engine::SceneObject& holder = world->createObject(name);
        auto& s = holder.addComponent<game::LocalSpounEnemy>();
        s._prefEnemy = engine::TemplateRef{"EnemyBasic"};
        s._enemColl = count;
        for (int i = 0; i < points; ++i) s._spEnemyPoint.emplace_back(&point("R", &holder, "Untagged", {-15.0f + i, 0.05f, -10}));
        return s;
    };
    const size_t before = world->findAllWithTag("Enemy").size();
    auto& few = make("Few", 2, 3);
    auto& enough = make("Enough", 3, 2);
    step();
    // Three monsters on two points place none at all, unlike the zone spawners, which lower their
    // count. Two on three points are placed in the first frame.
    EXPECT_EQ(few.tm, 0);
    EXPECT_EQ(enough.tm, 2);
    EXPECT_EQ(world->findAllWithTag("Enemy").size(), before + 2);
    world->findObjectOfType<game::FPSCharControlerPlayer>()->DeadPlayer();
    // The two runs bracket the delay of 2 seconds: 1.9 seconds is just before it, and 2.1 seconds
    // in total is just after.
    run(1.9f);
    EXPECT_EQ(enough.tm, 2);
    run(0.2f);  // the level removed every monster; 2 s after the death a new batch is placed
    EXPECT_EQ(few.tm, 0);
    EXPECT_EQ(enough.tm, 2);
    EXPECT_FALSE(enough._PPG);
}

}  // namespace
}  // namespace flowtest
