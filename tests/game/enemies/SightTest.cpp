// Sight: the view cone's bounds, and the two sight rays of a real monster in the first level
// against the house's walls, a hidden player and the ghost's power.
#include "game/enemies/EnemyFixture.h"

namespace flowtest {
namespace {

using game::EnemyCore;

struct AngleCase {
    float yaw;          // the monster's facing, degrees
    engine::Vec3 at;    // where the player is, the monster at the origin
    float angle;        // degrees
};
class ViewAngle : public ::testing::TestWithParam<AngleCase> {};

TEST_P(ViewAngle, IsTheTurnFromItsFacingToThePlayer) {
    const AngleCase& c = GetParam();
    EXPECT_NEAR(EnemyCore::viewAngle(engine::quatFromEuler({0, c.yaw, 0}), {0, 0, 0}, c.at), c.angle, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Cases, ViewAngle,
                         ::testing::Values(AngleCase{0, {0, 0, 5}, 0}, AngleCase{0, {5, 0, 0}, 90}, AngleCase{0, {0, 0, -5}, 180},
                                           AngleCase{0, {5, 0, 5}, 45}, AngleCase{90, {5, 0, 0}, 0}, AngleCase{90, {-3, 0, 3}, 135},
                                           AngleCase{225, {-4, 0, -4}, 0}));

struct ConeCase {
    float angle, distance, halfAngle, rayLength;
    bool inside;
};
class Cone : public ::testing::TestWithParam<ConeCase> {};

TEST_P(Cone, BothBoundsAreOutside) {
    const ConeCase& c = GetParam();
    EXPECT_EQ(EnemyCore::inView(c.angle, c.distance, c.halfAngle, c.rayLength), c.inside);
}

INSTANTIATE_TEST_SUITE_P(Bounds, Cone,
                         ::testing::Values(ConeCase{79.9f, 10, 80, 20, true}, ConeCase{80, 10, 80, 20, false},
                                           ConeCase{10, 20.9f, 80, 20, true}, ConeCase{10, 21, 80, 20, false},
                                           ConeCase{99, 30.5f, 100, 30, true}, ConeCase{100, 5, 100, 30, false},
                                           ConeCase{0, 0, 80, 20, true}));

// The basic monster of easy mode waits at its waypoint by the house's east side, looking down
// the yard (south-west); the player stands where each case puts him.
struct SightCase {
    const char* what;
    engine::Vec3 player;
    bool hidden;       // his character controller is off, as in a wardrobe
    bool ghost;        // the ghost's power
    bool seen;
};
class Sight : public EnemyFixture, public ::testing::WithParamInterface<SightCase> {};

TEST_P(Sight, TheRaysFindOnlyAPlayerInTheOpen) {
    const SightCase& c = GetParam();
    enterLevel(1);
    auto* m = monster<game::EnemyAI>(1, "Back", "EnemyBasic");
    ASSERT_TRUE(m);
    onlyThis(m);
    m->Appear(16.5f, 9, 225);
    m->navagent->isStopped = true;
    putPlayer(c.player);
    if (c.hidden) playerObject()->getComponent<engine::CharacterController>()->setEnabled(false);
    game::AllScore::_ghostOK = c.ghost;
    step(3);
    EXPECT_EQ(m->ok, c.seen) << c.what;
    EXPECT_FALSE(m->_Playeractiv);  // three frames are short of the notice
    if (c.seen) {
        EXPECT_EQ(m->hitgolova.object.get(), playerObject()) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Sight,
                         ::testing::Values(SightCase{"in the open, 13 m ahead", {10, 0.05f, -3}, false, false, true},
                                           SightCase{"behind the house's corner", {0, 0.05f, -3}, false, false, false},
                                           SightCase{"behind its back", {19, 0.05f, 13}, false, false, false},
                                           SightCase{"beyond its range", {-3, 0.05f, -13}, false, false, false},
                                           SightCase{"hidden, in the open", {10, 0.05f, -3}, true, false, false},
                                           SightCase{"with the ghost's power", {10, 0.05f, -3}, false, true, false}));

TEST_F(EnemyFixture, SightCutByCoverKeepsTheGatheredNoticeTime) {
    enterLevel(1);
    auto* m = monster<game::EnemyAI>(1, "Back", "EnemyBasic");
    onlyThis(m);
    m->Appear(16.5f, 9, 225);
    m->navagent->isStopped = true;
    putPlayer({10, 0.05f, -3});
    step(12);  // 0.2 s of sight
    const float gathered = m->_tagr;
    EXPECT_GT(gathered, 0.15f);
    putPlayer({7, 0.05f, 1});  // behind the house's east wall, still inside the cone and the range
    step(30);
    EXPECT_FALSE(m->ok);
    EXPECT_FLOAT_EQ(m->_tagr, gathered);
    putPlayer({10, 0.05f, -3});
    step(30);  // the rest of the 0.6 s
    EXPECT_TRUE(m->_Playeractiv);
}

TEST_F(EnemyFixture, WithoutReachTheMonsterNeverKills) {
    enterLevel(1);
    auto* m = monster<game::EnemyAI>(1, "Back", "EnemyBasic");
    onlyThis(m);
    m->_fitedistans = 0;
    m->Appear(10, -1, 180);
    m->navagent->isStopped = true;
    putPlayer({10, 0.05f, -2.5f});
    step(60);
    EXPECT_TRUE(m->_Playeractiv);
    EXPECT_FALSE(game::FPSCharControlerPlayer::_playerdead);
}

TEST_F(EnemyFixture, SeenWithinReachIsKilledAtOnceAndOnlyOnce) {
    enterLevel(1);
    auto* m = monster<game::EnemyAI>(1, "Back", "EnemyBasic");
    auto* other = monster<game::EnemyAIPugalo>(1, "Field", "Pugalo");
    onlyThis(m);
    other->setEnabled(true);
    m->Appear(10, -1, 180);
    other->Appear(11, -1, 180);
    putPlayer({10.5f, 0.05f, -2.2f});
    step(1);
    EXPECT_TRUE(game::FPSCharControlerPlayer::_playerdead);
    EXPECT_EQ(game::AllScore::CurentPlayerHelth, 2);  // one death, one crystal
    EXPECT_FALSE(m->_Playeractiv);                    // no notice was needed
    EXPECT_TRUE(m->_enemyCam->enabled());
}

// A seen player standing exactly at the reach: only the white scarecrow's reach includes it.
struct BoundaryCase {
    const char* zone;
    const char* name;
    bool kills;
};
class ReachBoundary : public EnemyFixture, public ::testing::WithParamInterface<BoundaryCase> {};

TEST_P(ReachBoundary, OnlyTheWhiteScarecrowCountsTheBoundary) {
    enterLevel(1);
    auto* m = monster<game::EnemyCore>(1, GetParam().zone, GetParam().name);
    ASSERT_TRUE(m);
    onlyThis(m);
    m->Appear(10, -1, 180);
    m->navagent->isStopped = true;
    m->_fitedistans = 0;
    putPlayer({10, 0.05f, -3.5f});
    step(30);  // the player settles on the ground
    ASSERT_TRUE(m->ok);
    m->_fitedistans = m->PlayerDistans;  // nothing moves now: the same distance next frame
    step(1);
    EXPECT_EQ(game::FPSCharControlerPlayer::_playerdead, GetParam().kills);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReachBoundary,
                         ::testing::Values(BoundaryCase{"Back", "EnemyBasic", false}, BoundaryCase{"Field", "Pugalo", false},
                                           BoundaryCase{"NE", "PugaloWight", true}));

// The first level's yard is dark: its monsters make out a figure at 14 m (the small creature of
// the garden, made for the dark, at 18), not across the whole yard; the Watchmaker among the
// house's lamps sees his 20 m. A player beyond that range in the open is not seen, one inside
// it is.
struct DarkCase {
    int id;
    const char* zone;
    const char* name;
    float range;
};
class DarkYard : public EnemyFixture, public ::testing::WithParamInterface<DarkCase> {};

TEST_P(DarkYard, TheYardMonstersSeeOnlyAsFarAsTheDarkAllows) {
    const DarkCase& c = GetParam();
    enterLevel(c.id);
    auto* m = monster<game::EnemyCore>(c.id, c.zone, c.name);
    ASSERT_TRUE(m) << c.name;
    EXPECT_FLOAT_EQ(m->Raydistans, c.range);
    if (c.id == 2 && std::string(c.name) == "Watchmaker") return;  // indoors: not in the yard
    onlyThis(m);
    m->Appear(-15, -12, 0);  // the south-west corner of the front yard, facing north
    m->navagent->isStopped = true;
    for (float d : {c.range - 2, c.range + 2}) {
        SCOPED_TRACE(d);
        putPlayer({-15, 0.05f, -12 + d});
        m->_tagr = 0;
        step(30);
        EXPECT_EQ(m->ok || m->_tagr > 0 || m->_Playeractiv, d < c.range);
        m->_Playeractiv = false;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, DarkYard,
                         ::testing::Values(DarkCase{1, "Back", "EnemyBasic", 14}, DarkCase{1, "Field", "Pugalo", 14},
                                           DarkCase{1, "NE", "PugaloWight", 14}, DarkCase{1, "Garden", "SmallHiha", 18},
                                           DarkCase{2, "Back", "EnemyBasic", 14}, DarkCase{2, "Right", "Watchmaker", 20}));

}  // namespace
}  // namespace flowtest
