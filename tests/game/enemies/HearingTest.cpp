// Hearing: the player's steps within the running and walking radii of each kind, the height
// band of a noise, and the noise bulletin of the first level read by a real monster.
#include "game/enemies/EnemyFixture.h"
#include <algorithm>

#include "game/interaction/ListenSaund.h"

namespace flowtest {
namespace {

using game::EnemyCore;

// One question to the static hearing rule, asked without building a level. At most one of run and
// walk is true in the table; with neither, no distance is near enough.
struct StepsCase {
    float distance;
    bool run, walk;
    float runRadius, walkRadius;
    bool heard;
};
class Steps : public ::testing::TestWithParam<StepsCase> {};

TEST_P(Steps, RunningAndWalkingCarryTheirOwnDistance) {
    const StepsCase& c = GetParam();
    EXPECT_EQ(EnemyCore::hearsSteps(c.distance, c.run, c.walk, c.runRadius, c.walkRadius), c.heard);
}

// The radius itself still counts as heard: running at exactly 15 m carries, at 15.1 m it does not.
// The last three rows repeat this with the wider 20 and 5 m pair.
INSTANTIATE_TEST_SUITE_P(Radii, Steps,
                         ::testing::Values(StepsCase{15, true, false, 15, 4, true}, StepsCase{15.1f, true, false, 15, 4, false},
                                           StepsCase{4, false, true, 15, 4, true}, StepsCase{4.1f, false, true, 15, 4, false},
                                           StepsCase{1, false, false, 15, 4, false},  // crouching or standing: silent
                                           StepsCase{19.9f, true, false, 20, 5, true}, StepsCase{5, false, true, 20, 5, true},
                                           StepsCase{5.5f, false, true, 20, 5, false}));

struct BandCase {
    float dy, band;
    bool same;
};
class HeightBand : public ::testing::TestWithParam<BandCase> {};

// Unlike the step radii, the band excludes its own edge, above and below alike: heights 7 and 5
// with a band of 2 differ by exactly 2 and count as different floors, while 6.9 and 5 do not.
TEST_P(HeightBand, ANoiseOnAnotherFloorIsIgnored) {
    EXPECT_EQ(EnemyCore::sameFloor(5 + GetParam().dy, 5, GetParam().band), GetParam().same);
}

INSTANTIATE_TEST_SUITE_P(Bands, HeightBand,
                         ::testing::Values(BandCase{0, 2, true}, BandCase{1.9f, 2, true}, BandCase{2, 2, false}, BandCase{-2, 2, false},
                                           BandCase{-1.5f, 2, true}, BandCase{2.5f, 3, true}, BandCase{3, 3, false}));

// The radii every kind starts with, read from the real templates as placed in hard mode.
struct KindRadii {
    const char* zone;
    const char* name;
    float run, walk, noise;
};
class Radii : public EnemyFixture, public ::testing::WithParamInterface<KindRadii> {};

TEST_P(Radii, EachKindHearsAsDesigned) {
    enterLevel(2);
    const KindRadii& k = GetParam();
    // The lookup goes by scene path, so a row's zone and name must match the level's objects: the
    // first row resolves to Level1/ForHard/Level1_EnemiesHard/HardZone_Back/EnemyBasic.
    auto* m = monster<EnemyCore>(2, k.zone, k.name);
    ASSERT_TRUE(m) << k.name;
    EXPECT_FLOAT_EQ(m->_playerRunSaund, k.run);
    EXPECT_FLOAT_EQ(m->_playerWalkSaund, k.walk);
    EXPECT_FLOAT_EQ(m->_listenGameObj, k.noise);
}

// Only the small creature hears steps farther, 20 and 5 m; the noise radius is 4 m for all four.
INSTANTIATE_TEST_SUITE_P(Kinds, Radii,
                         ::testing::Values(KindRadii{"Back", "EnemyBasic", 15, 4, 4}, KindRadii{"Field", "Pugalo", 15, 4, 4},
                                           KindRadii{"NE", "PugaloWight", 15, 4, 4}, KindRadii{"Garden", "SmallHiha", 20, 5, 4}));

// A noise posted on the level's bulletin, `offset` from the monster (on its floor or above it).
struct NoiseCase {
    const char* what;
    engine::Vec3 offset;
    bool investigates;  // it takes the noise as its target
    bool walks;         // and walks there
};
class Noise : public EnemyFixture, public ::testing::WithParamInterface<NoiseCase> {};

TEST_P(Noise, AMonsterWalksOnlyToANearNoiseOnItsFloor) {
    const NoiseCase& c = GetParam();
    enterLevel(0);
    auto* m = monster<game::EnemyAI>(0, "Back", "EnemyBasic");
    onlyThis(m);
    m->Appear(12, 2, 0);
    m->_waitToPoint = 100;
    step(2);
    // Measured after the two frames above, so the offset counts from where the monster really
    // stands, not from the coordinates given to Appear.
    const engine::Vec3 at = m->transform().position() + c.offset;
    world->findObjectOfType<game::ListenSaund>()->ChangPosition(at, 10);
    step(1);
    EXPECT_EQ(m->_enemylisten, c.investigates) << c.what;
    const engine::Vec3 goal = m->navagent->destination;
    // Compares where the agent is heading, not where the monster is, so one frame after the noise
    // is enough. Height is left out because the goal lies on the walkable floor while the noise
    // may hang above it.
    EXPECT_EQ(glm::distance(glm::vec2(goal.x, goal.z), glm::vec2(at.x, at.z)) < 0.5f, c.walks) << c.what;
}

// The third row separates noticing from walking: 3 m across and 2.5 m up is about 3.9 m in a
// straight line, and the monster takes the noise as its target yet gets no goal beneath it.
INSTANTIATE_TEST_SUITE_P(Cases, Noise,
                         ::testing::Values(NoiseCase{"3 m off on its floor", {3, 0, 0}, true, true},
                                           NoiseCase{"5 m off", {0, 0, 5}, false, false},
                                           NoiseCase{"3 m off and 2.5 m up", {3, 2.5f, 0}, true, false}));

TEST_F(EnemyFixture, TheBasicMonsterGivesUpWhenTheNoiseEndsTheWhiteScarecrowGoesOn) {
    enterLevel(1);
    auto* basic = monster<game::EnemyAI>(1, "Back", "EnemyBasic");
    auto* white = monster<game::EnemyAIpugaloWight>(1, "NE", "PugaloWight");
    onlyThis(basic);
    // onlyThis has just switched this one off with the rest, so it must be enabled again
    // afterwards.
    white->setEnabled(true);
    basic->Appear(12, -6, 0);
    white->Appear(16, -6, 0);
    putPlayer({-15, 0.05f, -10});  // far off, out of sight and hearing
    step(2);
    auto* bulletin = world->findObjectOfType<game::ListenSaund>();
    // The spot is 2 m across and 3 m along from both monsters, about 3.6 m, so each is equally
    // placed to hear it.
    bulletin->ChangPosition({14, 0.05f, -9}, 10);
    step(2);
    EXPECT_TRUE(basic->_enemylisten);
    EXPECT_TRUE(white->_enemylisten);
    // Carries the clock past the noise's one second, so the bulletin has gone quiet before the two
    // kinds are compared.
    run(1.1f);
    EXPECT_FALSE(bulletin->_oksaund);
    EXPECT_FALSE(basic->_enemylisten);
    EXPECT_TRUE(white->_enemylisten);
    // Keeps the closest approach over 180 frames, 3 s, since the monster may reach the spot and
    // leave again before the loop ends.
    float nearest = 1e9f;
    for (int i = 0; i < 180; ++i) {
        step();
        nearest = std::min(nearest, glm::distance(white->transform().position(), engine::Vec3(14, 0, -9)));
    }
    EXPECT_LT(nearest, 1.5f) << "it went on to the spot";
}

TEST_F(EnemyFixture, TwoNoisesHalfASecondApartKeepTheBulletinLiveOneSecondAtTheSecond) {
    enterLevel(0);
    auto* bulletin = world->findObjectOfType<game::ListenSaund>();
    run(1.2f);
    bulletin->ChangPosition({1, 0, 1}, 10);
    run(0.5f);
    bulletin->ChangPosition({2, 0, 2}, 10);
    // Now 0.9 s after the first noise and 0.4 s after the second: still live, and already holding
    // the second position.
    run(0.4f);
    EXPECT_TRUE(bulletin->_oksaund);
    EXPECT_EQ(bulletin->_positionSuain, engine::Vec3(2, 0, 2));
    // At 1.1 s after the first noise the bulletin is off, though the second is only 0.6 s old: a
    // later noise moves the spot but does not restart the second.
    run(0.2f);
    EXPECT_FALSE(bulletin->_oksaund);
}

}  // namespace
}  // namespace flowtest
