// The nights' ambiences: every kind of place has its template of beds (looping, heard the same
// everywhere) and calls (now and then, placed around the listener); the first level carries the
// farm's. Calls keep to their distances and intervals, never repeat a clip twice running, and
// wait while the game is paused.
#include <map>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioOutput.h"
#include "game/menu/FlowFixture.h"
#include "game/level/ZadanieEchLevelNewVar.h"
#include "game/sound/AmbientCalls.h"
#include "game/sound/SoundRecorder.h"

namespace flowtest {
namespace {

class Ambience : public FlowFixture {
protected:
    std::vector<Heard> calls;  // the placed one-shots: the calls
    void listen() { recordSounds(*world, heard_); }
    // Rebuilds the list from everything heard since `listen()`. The returned reference is to a
    // member, so another call replaces its contents.
    const std::vector<Heard>& placedCalls() {
        calls.clear();
        for (const Heard& h : heard_)
            if (h.oneShot && h.placed) calls.push_back(h);
        return calls;
    }

private:
    std::vector<Heard> heard_;
};

TEST_F(Ambience, TheFirstLevelHasTheFarmsNight) {
    enterLevelOne();
    engine::SceneObject* amb = world->findPathAny("Ambience");
    ASSERT_TRUE(amb) << "level 1 instantiates an ambience";
    for (const char* bed : {"Ambience/Wind", "Ambience/Crickets"}) {
        auto* s = at<engine::AudioSource>(bed);
        ASSERT_TRUE(s) << bed;
        EXPECT_TRUE(s->isPlaying()) << bed;
        EXPECT_TRUE(s->loop) << bed;
        EXPECT_EQ(s->spatialBlend, 0) << bed << ": a bed is heard the same everywhere";
        EXPECT_GT(s->volume, 0.02f) << bed;
        EXPECT_LT(s->volume, 0.3f) << bed << ": under the player's own steps (0.3)";
    }
    // Recording starts here, after the beds are checked, so the 75 seconds that follow are what
    // the counts below are made from.
    listen();
    run(75);
    std::map<std::string, int> byKind;
    for (const Heard& c : placedCalls()) {
        if (c.clip.rfind("dog_far_", 0) == 0) {
            ++byKind["dog"];
            EXPECT_GE(c.distance, 39.0f);
            EXPECT_LE(c.distance, 71.0f);
            EXPECT_LT(c.level, 0.2f) << "a dog far off is faint";
        } else if (c.clip == "owl") {
            ++byKind["owl"];
        } else if (c.clip.rfind("creak_", 0) == 0 && c.distance > 4.5f && c.distance < 10.5f) {
            // Only creaks between 4.5 and 10.5 m are counted, which keeps apart those that sound
            // nearer or farther.
            ++byKind["creak"];
        }
    }
    EXPECT_GE(byKind["dog"], 2) << "dogs bark now and then in 75 s";
    EXPECT_GE(byKind["owl"], 1);
    EXPECT_GE(byKind["creak"], 2);
    const auto* dogs = at<game::AmbientCalls>("Ambience/Dogs");
    ASSERT_TRUE(dogs);
    // The extra one is for a call at the very start: with a shortest gap of 25 s, for example, 75
    // s hold three gaps and so at most four calls.
    EXPECT_LE(dogs->calls, int(75 / dogs->_minGap) + 1) << "no more often than its shortest gap";
}

TEST_F(Ambience, CallsNeverRepeatAClipAndWaitWhileThePauseHolds) {
    enterLevelOne();
    auto* creaks = at<game::AmbientCalls>("Ambience/Creaks");
    ASSERT_TRUE(creaks);
    listen();
    // Called directly, past the clock, to get a long sequence at once. Twelve in a row make a
    // repeat very likely to show if clips were picked without regard to the last one.
    for (int i = 0; i < 12; ++i) creaks->Call();
    run(0.1f);
    std::vector<std::string> seq;
    for (const Heard& c : placedCalls())
        if (c.clip.rfind("creak_", 0) == 0) seq.push_back(c.clip);
    // At least twelve, not exactly, since the clock may add a call of its own during the short
    // run.
    ASSERT_GE(seq.size(), 12u);
    for (size_t i = 1; i < seq.size(); ++i) EXPECT_NE(seq[i], seq[i - 1]);

    const int before = creaks->calls;
    // This is the time left until the next call, not a moment on a clock, so it can be compared
    // after the pause and used as the length of the final run.
    const float next = creaks->nextCall;
    menu().PauseoAdsOn();  // the game's own pause
    run(40);
    EXPECT_EQ(creaks->calls, before) << "no call while paused";
    EXPECT_NEAR(creaks->nextCall, next, 2 * kDt) << "its clock stood still (the pause takes hold on the next frame)";
    menu().PauseoAdsOff();
    // Half a second past the remaining time is enough for the due call but too short for a second
    // one, hence exactly one more.
    run(next + 0.5f);
    EXPECT_EQ(creaks->calls, before + 1) << "and the next comes when the game goes on";
}

// Every level of the build list has its night: an ambience whose beds play from the start.
TEST_F(Ambience, EveryLevelHasItsNight) {
    int levels = 0;
    // Begins at 1, so the scene at index 0 is not examined.
    for (int n = 1; n < world->sceneCount(); ++n) {
        ASSERT_TRUE(world->loadSceneNow(n)) << "scene " << n;
        step();
        if (!world->findObjectOfType<game::ZadanieEchLevelNewVar>()) continue;  // not a level (the ending)
        ++levels;
        engine::SceneObject* amb = world->findPathAny("Ambience");
        ASSERT_TRUE(amb) << "level " << n << " has no ambience";
        int beds = 0;
        // Counts only sources that loop and are already playing after a single step; the callers
        // among the children are passed over.
        for (engine::SceneObject* c : amb->transform().children())
            if (auto* s = c->getComponent<engine::AudioSource>(); s && s->loop && s->isPlaying()) ++beds;
        EXPECT_GE(beds, 1) << "level " << n;
    }
    // Without this, a list in which every scene was skipped would pass with nothing checked.
    EXPECT_GE(levels, 1);
}

class AmbienceKinds : public FlowFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(AmbienceKinds, EveryKindOfPlaceHasBedsAndCalls) {
    boot(0);
    engine::SceneObject* a = world->instantiate(engine::TemplateRef{GetParam()});
    ASSERT_TRUE(a) << GetParam();
    step();
    int beds = 0, callers = 0;
    for (engine::SceneObject* c : a->transform().children()) {
        auto* s = c->getComponent<engine::AudioSource>();
        ASSERT_TRUE(s) << c->name();
        // The caller component decides what a child is: with it, a placed source with clips;
        // without it, a bed that must loop and play. Each child needs an AudioSource either way.
        if (auto* calls = c->getComponent<game::AmbientCalls>()) {
            ++callers;
            EXPECT_FALSE(calls->_clips.empty()) << c->name();
            EXPECT_EQ(s->spatialBlend, 1) << c->name() << ": a call is placed";
            EXPECT_LE(calls->_minGap, calls->_maxGap) << c->name();
            for (const auto& clip : calls->_clips) {
                EXPECT_TRUE(engine::audio(*world).hasClip(clip.name)) << clip.name;
                // Compared with the shortest gap, since that is the tightest case: a 6 s clip with
                // a least gap of 5 s could still be sounding when its successor starts.
                EXPECT_LT(engine::audio(*world).clipLength(clip.name), calls->_minGap) << clip.name << ": a call ends before the next";
            }
        } else {
            ++beds;
            EXPECT_TRUE(s->isPlaying()) << c->name();
            EXPECT_TRUE(s->loop) << c->name();
        }
    }
    EXPECT_GE(beds, 1);
    EXPECT_GE(callers, 2);
}

// No name generator is given, so the cases are numbered in this order; the template's name appears
// in the message if it cannot be instantiated.
INSTANTIATE_TEST_SUITE_P(Templates, AmbienceKinds,
                         ::testing::Values("Ambience_Farm", "Ambience_House", "Ambience_Cellar", "Ambience_Estate"));

}  // namespace
}  // namespace flowtest
