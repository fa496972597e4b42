// Timing rules of the first level's screamers and traps, as tables: when each screamer ends, the
// beam's cycle and what it does to a player who steps into it, the harrow's period.
#include "EventsFixture.h"

#include "game/events/Screamers.h"
#include "game/events/Traps.h"

namespace eventstest {
namespace {

using engine::Vec3;

// ---- screamers: each fires once on entry and ends as its kind says ----

enum class Probe { Exists, PictureUp, MonsterShown, Screams };
struct Sample {
    float t;  // seconds after the entry
    Probe probe;
    int value;  // bool as 0/1, or the number of screams
};
struct ScreamerCase {
    const char* name;
    const char* path;   // below the events content
    Vec3 entry;         // where the player steps in
    std::vector<Sample> samples;
};
void PrintTo(const ScreamerCase& c, std::ostream* os) { *os << c.name; }

class ScreamerEnds : public EventsFixture, public ::testing::WithParamInterface<ScreamerCase> {
protected:
    int probe(const ScreamerCase& c, Probe p) {
        engine::SceneObject* o = ev(c.path);
        switch (p) {
            case Probe::Exists: return o != nullptr;
            case Probe::PictureUp: {
                if (!o) return 0;
                for (const char* pic : {"Picture/Backdrop"})
                    if (engine::SceneObject* b = o->findChild(pic)) return b->activeSelf();
                return 0;
            }
            case Probe::MonsterShown: {
                engine::SceneObject* m = o ? o->findChild("Lunger") : nullptr;
                return m && m->activeSelf();
            }
            case Probe::Screams: {
                auto* s = o ? o->getComponent<game::ScrimerMP2V>() : nullptr;
                return s ? s->proverka : -1;
            }
        }
        return -1;
    }
};

TEST_P(ScreamerEnds, AsItsKindSays) {
    const ScreamerCase& c = GetParam();
    enter();
    ASSERT_TRUE(ev(c.path)) << c.path;
    placePlayer(c.entry, 0);
    float now = 0;
    for (const Sample& s : c.samples) {
        run(s.t - now);
        now = s.t;
        EXPECT_EQ(probe(c, s.probe), s.value) << c.name << " at " << s.t << " s, probe " << int(s.probe);
    }
}

INSTANTIATE_TEST_SUITE_P(
    FirstLevel, ScreamerEnds,
    ::testing::Values(
        // The shed's whisper: one sound drawn from its list, the object gone 2.5 s later.
        ScreamerCase{"random scream", "ShedInside/ShedWhisper", {-12, 0.01f, 18.0f},
                     {{0.1f, Probe::Exists, 1}, {2.4f, Probe::Exists, 1}, {2.6f, Probe::Exists, 0}}},
        // The chapel: three screams 2 s apart (a 1.3 s scream), the picture from the third, gone
        // when it has sounded out.
        ScreamerCase{"screams, then picture", "Chapel/ChapelScream", {9.5f, 0.01f, 36.2f},
                     {{0.1f, Probe::Screams, 1},
                      {0.1f, Probe::PictureUp, 0},
                      {1.9f, Probe::Screams, 1},
                      {2.1f, Probe::Screams, 2},
                      {3.9f, Probe::PictureUp, 0},
                      {4.1f, Probe::Screams, 3},
                      {4.1f, Probe::PictureUp, 1},
                      {5.2f, Probe::Exists, 1},
                      {5.5f, Probe::Exists, 0}}},
        // Behind the barn: the monster shown at once, gone after 1.2 s, its trigger after 1.5 s.
        ScreamerCase{"monster lunge", "BehindBarn", {-9, 0.01f, 38.6f},
                     {{0.1f, Probe::MonsterShown, 1}, {1.1f, Probe::MonsterShown, 1}, {1.3f, Probe::MonsterShown, 0},
                      {1.4f, Probe::Exists, 1}, {1.6f, Probe::Exists, 0}}}));

// The barn's face stays in the level and fires on every entry, for 1.6 s at most.
TEST_F(EventsFixture, TheFaceShowsForItsTimeOrUntilThePlayerLeavesAndFiresAgain) {
    enter();
    engine::SceneObject* face = nullptr;
    for (int i = 0; i < 3 && !face; ++i) face = ev("Barn/BarnScrimZone/ScrimPoint_" + std::to_string(i) + "/Scrimer_Face");
    ASSERT_TRUE(face);
    auto* s = face->getComponent<game::Scrimer_01V>();
    engine::SceneObject* picture = face->findChild("Picture/Backdrop");
    const Vec3 in = face->transform().position() + Vec3(0, 0.01f, 0);
    const Vec3 out = ev("Barn/BarnScare")->transform().position() * Vec3(1, 0, 1) + Vec3(-1.5f, 0.01f, 0);
    struct Step {
        Vec3 at;
        float wait;
        bool up;
    };
    const Step steps[] = {{out, 0.5f, false}, {in, 0.1f, true}, {in, 1.4f, true}, {in, 0.2f, false},  // 1.6 s inside
                          {in, 2.0f, false}, {out, 0.2f, false}, {in, 0.2f, true},                     // again
                          {out, 0.1f, false}};                                                         // left at once
    for (const Step& st : steps) {
        placePlayer(st.at, 0);
        run(st.wait);
        EXPECT_EQ(s->_picok, st.up);
        EXPECT_EQ(picture->activeSelf(), st.up);
    }
    EXPECT_EQ(picture->transform().localScale(), Vec3(0.5f, 0.5f, 0)) << "hidden at half size";
}

// ---- the picture's growth and flash, normal and gentle ----

struct GrowthCase {
    bool gentle;
    float after;    // seconds shown
    float scale;    // expected share of the full size
    bool white;     // the backdrop's first frame is a white flash
};
class PictureGrowth : public EventsFixture, public ::testing::WithParamInterface<GrowthCase> {};
TEST_P(PictureGrowth, GrowsFromHalfTowardsFullSize) {
    game::ComfortOptions::gentleScares = GetParam().gentle;
    enter();
    engine::SceneObject* face = nullptr;
    for (int i = 0; i < 3 && !face; ++i) face = ev("Barn/BarnScrimZone/ScrimPoint_" + std::to_string(i) + "/Scrimer_Face");
    ASSERT_TRUE(face);
    engine::SceneObject* picture = face->findChild("Picture/Backdrop");
    placePlayer(face->transform().position() + Vec3(0, 0.01f, 0), 0);
    int frames = 0;
    while (!picture->activeSelf() && frames++ < 30) step();
    ASSERT_TRUE(picture->activeSelf());
    const engine::Color first = picture->getComponent<engine::Image>()->color;
    EXPECT_EQ(first.r == 1 && first.g == 1 && first.b == 1 && first.a == 1, GetParam().white);
    run(GetParam().after);
    EXPECT_NEAR(picture->transform().localScale().x, GetParam().scale, 0.03f);
    EXPECT_LT(picture->getComponent<engine::Image>()->color.r, 0.5f) << "the flash is over";
}
// After n frames shown: 1 - 0.5 (1 - k/60)^n, k = 8 (normal) or 2 (gentle), n = 1 + 60 t.
INSTANTIATE_TEST_SUITE_P(Options, PictureGrowth,
                         ::testing::Values(GrowthCase{false, 0.25f, 0.949f, true}, GrowthCase{false, 0.5f, 0.994f, true},
                                           GrowthCase{true, 0.25f, 0.709f, false}, GrowthCase{true, 0.5f, 0.825f, false}));

// ---- the barn lamp's flicker ----

struct FlickerCase {
    bool gentle;
    int leastChanges;   // in 3 s
    int mostChanges;
    float shortestHold;  // seconds a state holds at least
};
class LampFlicker : public EventsFixture, public ::testing::WithParamInterface<FlickerCase> {};
TEST_P(LampFlicker, ChangesAtMostAsOftenAsTheOptionAllows) {
    game::ComfortOptions::gentleScares = GetParam().gentle;
    enter();
    ev("Barn/BarnLamp")->setActive(true);  // lit, as walking into the barn does
    // The flicker's own draws, whatever the level drew before (its spawners).
    world->random().reseed(7);
    engine::SceneObject* light = ev("Barn/BarnLamp/Light");
    bool was = light->activeSelf();
    int changes = 0, frames = 0, shortest = 1000;
    for (int i = 0; i < 180; ++i) {
        step();
        ++frames;
        if (light->activeSelf() != was) {
            was = light->activeSelf();
            if (changes > 0) shortest = std::min(shortest, frames);
            ++changes;
            frames = 0;
        }
    }
    EXPECT_GE(changes, GetParam().leastChanges) << "it flickers";
    EXPECT_LE(changes, GetParam().mostChanges);
    EXPECT_GE(shortest * kDt + 1e-4f, GetParam().shortestHold);
}
// Normally it goes out on about one frame in twelve, often for a single frame; gentle scares
// hold each state 1/6 s: at most 18 changes in 3 s.
INSTANTIATE_TEST_SUITE_P(Options, LampFlicker,
                         ::testing::Values(FlickerCase{false, 19, 180, kDt}, FlickerCase{true, 3, 18, 1.0f / 6.0f}));

// ---- the beam ----

struct BeamCase {
    float wait;  // seconds after the level starts, before the player steps into the beam's line
    bool raised;
    bool dies;
};
class BeamCycle : public EventsFixture, public ::testing::WithParamInterface<BeamCase> {};
TEST_P(BeamCycle, KillsWhileLowAndSparesWhileRaised) {
    enter();
    auto* mover = ev<game::LineShoot_Move>("Chapel/BeamRail/Emitter");
    auto* beam = ev<game::LineShoot>("Chapel/BeamRail/Emitter");
    ASSERT_TRUE(mover && beam);
    const float started = mover->_tm;
    run(GetParam().wait - started);
    EXPECT_EQ(mover->UpOk, GetParam().raised);
    placePlayer({9.8f, 0.01f, 31.0f}, 0);
    step(2);
    EXPECT_EQ(game::FPSCharControlerPlayer::_playerdead, GetParam().dies);
    EXPECT_EQ(beam->_deodOk, GetParam().dies);
    if (!GetParam().dies) return;
    EXPECT_EQ(game::AllScore::CurentPlayerHelth, 2);
    run(1.9f);
    EXPECT_TRUE(beam->_deodOk) << "the trap rests 2 s after a kill";
    run(0.2f);
    EXPECT_FALSE(beam->_deodOk);
}
// The period is 2 s: low from the start, raised from 2 s, low from 4 s, raised from 6 s.
INSTANTIATE_TEST_SUITE_P(Times, BeamCycle,
                         ::testing::Values(BeamCase{1.4f, false, true}, BeamCase{1.9f, false, true}, BeamCase{2.2f, true, false},
                                           BeamCase{3.8f, true, false}, BeamCase{4.2f, false, true}, BeamCase{6.3f, true, false}));

TEST_F(EventsFixture, TheBeamIsDrawnFromTheEmitterToTheCorridorWall) {
    enter();
    step(2);
    auto* line = ev<engine::LineRenderer>("Chapel/BeamRail/Emitter");
    ASSERT_TRUE(line->enabled()) << "drawn every frame";
    const std::vector<Vec3> p = line->worldPositions();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_NEAR(p[0].x, 9.05f, 0.01f);
    EXPECT_NEAR(p[1].x, 10.6f, 0.02f) << "ends on the corridor's east wall";
    EXPECT_NEAR(p[1].y, p[0].y, 0.01f);
}

// ---- the harrow ----

struct HarrowCase {
    float t;    // seconds after the level starts
    bool left;  // moving towards the barn
};
class HarrowPeriod : public EventsFixture, public ::testing::WithParamInterface<HarrowCase> {};
TEST_P(HarrowPeriod, TurnsAtTheStopsEveryTwoPointTwoSeconds) {
    enter();
    auto* h = ev<game::Puska_Krlugl_MOVE>("Harrow/Blade");
    // The beam's mover started with the level and has not moved yet: its clock is the level's.
    const float elapsed = ev<game::LineShoot_Move>("Chapel/BeamRail/Emitter")->_tm;
    ASSERT_LT(elapsed, 1.4f);
    run(GetParam().t - elapsed);
    EXPECT_EQ(h->LeftRight, GetParam().left);
    const float x = h->transform().position().x;
    EXPECT_GT(x, -4.65f);
    EXPECT_LT(x, 1.2f);
}
// 5.5 m between the turns at 2.5 m/s: a leg of 2.2 s. Starting at -1.7 moving east, it turns at
// the east stop after about 1.07 s, at the west one at 3.27 s, east again at 5.47 s, and so on.
INSTANTIATE_TEST_SUITE_P(Times, HarrowPeriod,
                         ::testing::Values(HarrowCase{1.5f, true}, HarrowCase{3.1f, true}, HarrowCase{3.7f, false},
                                           HarrowCase{5.3f, false}, HarrowCase{5.9f, true}, HarrowCase{7.5f, true}, HarrowCase{7.9f, false}));

TEST_F(EventsFixture, TheHarrowKillsAPlayerInItsWay) {
    enter();
    engine::SceneObject* blade = ev("Harrow/Blade");
    placePlayer(blade->transform().position() + Vec3(0, 0.01f, 0), 90);
    run(0.5f);
    EXPECT_TRUE(game::FPSCharControlerPlayer::_playerdead);
    EXPECT_EQ(game::AllScore::CurentPlayerHelth, 2);
}

}  // namespace
}  // namespace eventstest
