/*
 * Plays short timelines on a PlayableDirector and checks what their tracks have done at chosen
 * times. Tracks switch an object, tween a field or raise an event, and the director's stopped
 * signal marks the end. A Probe on the director's own object counts the calls, so hits mixes track
 * events with the end signal, and lastArg tells whether the end was among them.
 */
#include "AnimTestSupport.h"

namespace animtest {
namespace {

// A cut-scene of 2 s: a camera on from 0.5 to 1.5 s, a lamp brightening over the first second,
// an event at 1 s, and the end signal calling the probe's HitWith("end").
constexpr const char* kCutScene = R"({"name": "Cut", "components": [
    {"type": "AnimProbe"},
    {"type": "PlayableDirector", "duration": 2,
     "stopped": [{"target": "Cut", "component": "AnimProbe", "op": "HitWith", "arg": "end"}],
     "tracks": [
       {"kind": "activation", "target": "Cam", "start": 0.5, "end": 1.5, "after": "revert"},
       {"kind": "tween", "start": 0, "end": 1, "target": "Lamp", "property": "AnimProbe.intensity", "from": 0, "to": 2},
       {"kind": "event", "start": 1, "event": [{"target": "Cut", "component": "AnimProbe", "op": "Hit"}]}]}],
  "children": [{"name": "Cam", "active": false}, {"name": "Lamp", "components": [{"type": "AnimProbe"}]}]})";

// The state expected at one time on the timeline. Times must rise down the table, because the test
// only runs the difference to the row before.
struct Moment {
    float at;        // seconds since Play
    bool camActive;
    float intensity;
    int hits;        // events so far (the 1 s event, then the end)
    bool playing;
};

TEST(animDirector, TracksFollowTheTimeline) {
    SceneWorld s(kCutScene);
    ASSERT_TRUE(s.root) << s.allErrors();
    auto* dir = s.root->getComponent<PlayableDirector>();
    auto* probe = s.root->getComponent<Probe>();
    auto* lamp = s.root->findChild("Lamp")->getComponent<Probe>();
    SceneObject* cam = s.root->findChild("Cam");
    dir->Play();
    // Rows lie about 0.1 s to either side of the cues at 0.5, 1, 1.5 and 2 s, so a frame more or
    // less does not matter. The lamp gains 2 per second, hence 0.8 at 0.4 s, and holds 2 after its
    // track ends.
    const Moment table[] = {
        {0.40f, false, 0.8f, 0, true},  {0.60f, true, 1.2f, 0, true},  {1.10f, true, 2.0f, 1, true},
        {1.60f, false, 2.0f, 1, true},  {2.10f, false, 2.0f, 2, false}, {3.00f, false, 2.0f, 2, false},
    };
    float t = 0;
    for (const Moment& m : table) {
        s.run(m.at - t);
        t = m.at;
        EXPECT_EQ(cam->activeSelf(), m.camActive) << "at " << m.at;
        EXPECT_NEAR(lamp->intensity, m.intensity, 0.03f) << "at " << m.at;
        EXPECT_EQ(probe->hits, m.hits) << "at " << m.at;
        EXPECT_EQ(dir->isPlaying(), m.playing) << "at " << m.at;
    }
    EXPECT_EQ(probe->lastArg, "end") << "the end signal fired once";
}

TEST(animDirector, EndSignalFiresOnceAndStopAlsoSignals) {
    SceneWorld s(kCutScene);
    ASSERT_TRUE(s.root) << s.allErrors();
    auto* dir = s.root->getComponent<PlayableDirector>();
    auto* probe = s.root->getComponent<Probe>();
    int ends = 0;
    // Ends are counted apart from the probe's hits, which also include the event at 1 s.
    dir->stopped.addListener(*probe, [&] { ++ends; });
    dir->Play();
    s.run(5);
    EXPECT_EQ(ends, 1);
    dir->Play();
    // Stops well before the 2 s end, so the second signal can only come from Stop.
    s.run(0.5f);
    dir->Stop();
    EXPECT_EQ(ends, 2);
    EXPECT_FLOAT_EQ(dir->time, 0);
    EXPECT_FALSE(s.root->findChild("Cam")->activeSelf()) << "'revert' restores the state before Play";
}

TEST(animDirector, PausedGameHoldsTheTimelineAndLoopsNeverEnd) {
    SceneWorld s(kCutScene);
    ASSERT_TRUE(s.root) << s.allErrors();
    auto* dir = s.root->getComponent<PlayableDirector>();
    auto* probe = s.root->getComponent<Probe>();
    dir->Play();
    s.run(0.3f);
    s.world->time().timeScale = 0;
    s.run(3);
    EXPECT_NEAR(dir->time, 0.3f, 1e-3f);
    EXPECT_TRUE(dir->isPlaying());
    s.world->time().timeScale = 1;
    // The mode is changed in mid-play, at 0.3 s. The run below brings the total to 4.3 s, which
    // passes the event at 1 s and 3 s but not yet at 5 s: two hits.
    dir->wrapMode = DirectorWrap::Loop;
    s.run(4.0f);
    EXPECT_TRUE(dir->isPlaying());
    EXPECT_EQ(probe->lastArg, "") << "a looping timeline never ends";
    EXPECT_EQ(probe->hits, 2) << "its event fires once per loop";
}

// Play is not called here; the first world step has to show that the timeline started by itself.
TEST(animDirector, PlayOnAwakeStartsWithTheScene) {
    SceneWorld s(R"({"name": "Intro", "components": [{"type": "AnimProbe"}, {"type": "PlayableDirector", "playOnAwake": true,
        "tracks": [{"kind": "event", "start": 0, "event": [{"target": "Intro", "component": "AnimProbe", "op": "Hit"}]},
                   {"kind": "event", "start": 0.5, "event": [{"target": "Intro", "component": "AnimProbe", "op": "Hit"}]}]}]})");
    ASSERT_TRUE(s.root) << s.allErrors();
    auto* dir = s.root->getComponent<PlayableDirector>();
    EXPECT_FLOAT_EQ(dir->length(), 0.5f) << "without a duration the last track ends it";
    s.run(0.02f);
    EXPECT_EQ(s.root->getComponent<Probe>()->hits, 1) << "an event at 0 fires when play starts";
    // Passes the second event at 0.5 s, which is also the timeline's end, so the event must fire
    // before play stops.
    s.run(1);
    EXPECT_EQ(s.root->getComponent<Probe>()->hits, 2);
    EXPECT_FALSE(dir->isPlaying());
}

// One misspelt track kind refuses the whole scene, so no root is left, and the log suggests the
// nearest known kind.
TEST(animDirector, BadTracksAreRefused) {
    LogCapture quiet;
    SceneWorld s(R"({"name": "Cut", "components": [{"type": "PlayableDirector",
        "tracks": [{"kind": "activaton", "target": "X", "start": 0, "end": 1}]}]})");
    EXPECT_EQ(s.root, nullptr);
    EXPECT_NE(s.allErrors().find("did you mean 'activation'"), std::string::npos) << s.allErrors();
}

}  // namespace
}  // namespace animtest
