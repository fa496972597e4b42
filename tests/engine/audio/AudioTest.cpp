/*
 * Tests the audio part of the engine from synthesis to loading scenes. The built-in clips are
 * measured sample by sample, while the playback tests put sources in a small world, step it and
 * compare what each source reports with the voices held by a headless output, so no sound device
 * is needed. Mixer levels are checked alone and then through the gains of those voices, and
 * distance gain is checked as a plain function. The last test writes two scene files to show that
 * a misspelt clip name stops a scene from loading.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"
#include "engine/data/Content.h"

namespace engine {

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in namespace engine, outside the anonymous namespace below.
void PrintTo(const BuiltinClipInfo& c, std::ostream* os) { *os << c.name << " (" << c.seconds << " s)"; }

namespace {

// ---- the built-in clips ----

class audioBuiltinClip : public testing::TestWithParam<BuiltinClipInfo> {};

TEST_P(audioBuiltinClip, HasItsLengthIsAudibleBoundedAndRepeatable) {
    const BuiltinClipInfo& info = GetParam();
    const AudioClip a = synthesizeClip(info.name);
    EXPECT_EQ(a.sampleRate, kSynthRate);
    // A clip holds whole frames, so its length may differ from the stated seconds by up to one
    // frame.
    EXPECT_NEAR(a.length(), info.seconds, 1.0f / kSynthRate);
    EXPECT_FLOAT_EQ(ClipLibrary::builtin().length(info.name), a.length()) << "the library knows the length before making it";
    float peak = 0;
    bool finite = true;
    // std::max(peak, NaN) keeps peak, so a NaN sample would slip past the peak checks; finite is
    // tracked separately for that reason.
    for (float s : a.samples) peak = std::max(peak, std::abs(s)), finite &= std::isfinite(s);
    EXPECT_TRUE(finite);
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.2f) << "not silent";
    if (info.loop) {
        // The seam of a loop: the last frame leads into the first without a jump.
        const size_t ch = size_t(a.channels);
        // Samples are interleaved, so size - ch is the first channel of the last frame: with two
        // channels, index size - 2 is compared with index 0.
        EXPECT_LT(std::abs(a.samples[a.samples.size() - ch] - a.samples[0]), 0.25f);
    } else {
        EXPECT_LT(std::abs(a.samples.back()), 0.01f) << "a one-shot ends quietly";
    }
    EXPECT_EQ(synthesizeClip(info.name).samples, a.samples) << "synthesis is deterministic";
}

// The clip name becomes the test name's suffix, so clip names must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(All, audioBuiltinClip, testing::ValuesIn(builtinClips()),
                         [](const testing::TestParamInfo<BuiltinClipInfo>& p) { return p.param.name; });

TEST(audioClipLibrary, CoversTheGamesSounds) {
    const ClipLibrary& lib = ClipLibrary::builtin();
    for (const char* name : {"step_grass_1", "step_wood_4", "step_stone_2", "step_gravel_3", "step_metal_1", "hum", "scream_1",
                             "creak_1", "door_squeak_open", "clock_chime_1", "clock_chime_6", "danger_theme", "drone_low",
                             "breath_slow", "heartbeat", "pickup", "click"})
        EXPECT_TRUE(lib.contains(name)) << name;
    // The third strike starts at 2 x 1.6 = 3.2 s, which leaves 3.5 s for its ring.
    EXPECT_FLOAT_EQ(lib.length("clock_chime_3"), 6.7f) << "three strikes 1.6 s apart and the last one's ring";
    EXPECT_EQ(synthesizeClip("danger_theme").channels, 2);
    // A length of -1 marks an unknown clip, which keeps it apart from an empty one.
    EXPECT_EQ(lib.length("no_such_clip"), -1);
}

// ---- sources ----

struct AudioWorld {
    World world{Project{}};
    // Initialised from world, so it must stay declared after it.
    AudioService& svc = audio(world);
    HeadlessAudioOutput* out = nullptr;
    AudioWorld() {
        registerAudioTypes(registry());
        auto o = std::make_unique<HeadlessAudioOutput>();
        // The raw pointer is taken before ownership moves to the service, and it is valid only
        // while the service keeps this output.
        out = o.get();
        svc.setOutput(std::move(o));
        AudioClip c;
        c.name = "test_1s";
        // Rate and channel count stay at the clip's defaults; the playback cases count on these
        // samples lasting exactly one second.
        c.samples.assign(22050, 0.5f);
        svc.addClip(c);
    }
    AudioSource& source(const char* clip = "test_1s") {
        SceneObject& o = world.createObject("Speaker");
        auto& s = o.addComponent<AudioSource>();
        s.clip = ClipRef{clip};
        return s;
    }
    // Steps the world a whole number of times. Rounding keeps a quotient that lands just below an
    // integer from losing a step: 0.98 s at 0.02 s is 49 steps.
    void run(float seconds, float dt = 0.02f) {
        for (int i = 0, n = int(std::lround(seconds / dt)); i < n; ++i) world.step(dt);
    }
};

struct PlayCase {
    const char* name;
    float pitch;
    bool loop;
    float timeScale;    // the game's time scale while it plays
    float checkAt;      // real seconds after Play
    bool playing;
};

class audioSourcePlayback : public testing::TestWithParam<PlayCase> {};

TEST_P(audioSourcePlayback, PlaysForTheClipsLengthInRealTime) {
    const PlayCase& c = GetParam();
    AudioWorld w;
    AudioSource& s = w.source();
    s.pitch = c.pitch;
    s.loop = c.loop;
    // Scales game time only. With a scale of 0 the clip must still end after one real second,
    // which the two paused cases check from both sides.
    w.world.time().timeScale = c.timeScale;
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    w.run(c.checkAt);
    EXPECT_EQ(s.isPlaying(), c.playing);
    EXPECT_EQ(w.out->voices.size(), c.playing ? 1u : 0u) << "the output plays what the model plays";
}

// The times sit a step or so around the expected end: 0.98 s is one step short of the 1 s clip and
// 1.0 s is its end. Pitch 2 halves the length to 0.5 s, so 0.52 s is one step past it. The loop is
// checked after more than three rounds.
INSTANTIATE_TEST_SUITE_P(Cases, audioSourcePlayback,
                         testing::Values(PlayCase{"HalfWay", 1, false, 1, 0.5f, true},
                                         PlayCase{"JustBeforeTheEnd", 1, false, 1, 0.98f, true},
                                         PlayCase{"AtTheEnd", 1, false, 1, 1.0f, false},
                                         PlayCase{"PausedGameStillPlays", 1, false, 0, 0.9f, true},
                                         PlayCase{"PausedGameStillEnds", 1, false, 0, 1.02f, false},
                                         PlayCase{"DoublePitchHalfTheTime", 2, false, 1, 0.52f, false},
                                         PlayCase{"LoopNeverEnds", 1, true, 1, 3.3f, true}),
                         [](const testing::TestParamInfo<PlayCase>& p) { return std::string(p.param.name); });

TEST(audioSource, OneShotsCountAsPlayingAndStopEndsThemAll) {
    AudioWorld w;
    AudioSource& s = w.source();
    s.PlayOneShot(ClipRef{"test_1s"}, 0.5f);
    // Only 0.4 s of the 1 s clip passes, so the one-shot is still sounding when Play adds the
    // second voice.
    w.run(0.4f);
    EXPECT_TRUE(s.isPlaying());
    s.Play();
    EXPECT_EQ(w.svc.voiceCount(), 2u) << "Play plays over a one-shot";
    w.run(0.02f);
    ASSERT_EQ(w.out->voices.size(), 2u);
    float oneShotGain = 0;
    // The one-shot is picked by its flag, so the check does not depend on the order of the voices.
    for (const auto& [id, v] : w.out->voices)
        if (v.oneShot) oneShotGain = v.gain;
    EXPECT_FLOAT_EQ(oneShotGain, 0.5f);
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(w.out->voices.empty());
    EXPECT_EQ(w.out->stopped, 2u);
}

TEST(audioSource, PauseHoldsDeactivationStopsPlayOnAwakeStarts) {
    AudioWorld w;
    AudioSource& s = w.source();
    s.Play();
    w.run(0.3f);
    s.Pause();
    EXPECT_FALSE(s.isPlaying());
    // Longer than the whole clip: if paused time counted, the source could not resume at 0.3 s.
    w.run(2);
    s.UnPause();
    EXPECT_TRUE(s.isPlaying());
    // The tolerance is one 0.02 s step plus a little rounding.
    EXPECT_NEAR(s.time(), 0.3f, 0.021f) << "paused time does not count";
    s.object().setActive(false);
    EXPECT_FALSE(s.isPlaying());

    SceneObject& o = w.world.createObject("Ambience");
    // A component added to an active object is enabled inside addComponent, before clip and loop
    // could be set. Adding it to an inactive object delays that until setActive(true).
    o.setActive(false);
    auto& amb = o.addComponent<AudioSource>();
    amb.clip = ClipRef{"hum"};
    amb.loop = true;
    o.setActive(true);
    EXPECT_TRUE(amb.isPlaying()) << "playOnAwake starts it when enabled";
    EXPECT_FLOAT_EQ(amb.clipLength(), 2.0f);
}

TEST(audioSource, UnknownClipsWarnAndPlayNothing) {
    AudioWorld w;
    LogCapture log;
    AudioSource& s = w.source("no_such");
    s.Play();
    s.PlayOneShotByName("nor_this");
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(log.contains("no clip 'no_such'"));
    EXPECT_TRUE(log.contains("no clip 'nor_this'"));
}

// ---- mixer ----

struct MixCase {
    const char* param;
    float dB;
    float musicGain;
    float effectsGain;
};

class audioMixerLevels : public testing::TestWithParam<MixCase> {};

// Gain is 10^(dB / 20), so -20 dB gives 0.1 and -6.0206 dB gives 0.5. Values are clamped to
// -80..20 first, so 40 acts as 20 and gives 10. Each parameter must leave the other group at 1.
TEST_P(audioMixerLevels, LevelsAreDecibels) {
    const MixCase& c = GetParam();
    AudioMixer m;
    EXPECT_TRUE(m.SetFloat(c.param, c.dB));
    EXPECT_NEAR(m.groupGain(AudioGroup::Music), c.musicGain, 1e-4f);
    EXPECT_NEAR(m.groupGain(AudioGroup::Effects), c.effectsGain, 1e-4f);
    // Lies outside the allowed range, so a GetFloat that returned true without writing would be
    // noticed.
    float back = 1234;
    EXPECT_TRUE(m.GetFloat(c.param, back));
    EXPECT_FLOAT_EQ(back, std::clamp(c.dB, -80.0f, 20.0f));
}

INSTANTIATE_TEST_SUITE_P(Cases, audioMixerLevels,
                         testing::Values(MixCase{"MusikVol", 0, 1, 1}, MixCase{"MusikVol", -80, 0, 1},
                                         MixCase{"MusikVol", -6.0206f, 0.5f, 1}, MixCase{"SoundEffectVoll", -80, 1, 0},
                                         MixCase{"SoundEffectVoll", -20, 1, 0.1f}, MixCase{"SoundEffectVoll", -200, 1, 0},
                                         MixCase{"MusikVol", 40, 10, 1}));

TEST(audioMixer, UnknownNamesAreRefusedAndGroupsReachTheOutput) {
    AudioWorld w;
    LogCapture log;
    // The exposed parameter is spelled "MusikVol"; names must match exactly.
    EXPECT_FALSE(w.svc.mixer().SetFloat("MusicVol", -80));
    float v = 0;
    EXPECT_FALSE(w.svc.mixer().GetFloat("MusicVol", v));
    EXPECT_TRUE(log.contains("no exposed parameter 'MusicVol'"));

    AudioSource& music = w.source();
    music.output = AudioGroup::Music;
    music.volume = 0.5f;
    AudioSource& fx = w.source();
    music.Play();
    fx.Play();
    // Both levels change after Play, so they have to reach voices that are already sounding.
    w.svc.mixer().SetFloat("MusikVol", -6.0206f);
    w.svc.mixer().SetFloat("SoundEffectVoll", -80);
    w.run(0.04f);
    std::vector<float> gains;
    // The checks by index below rely on the voices being visited in the order they were started,
    // music first.
    for (const auto& [id, voice] : w.out->voices) gains.push_back(voice.gain);
    ASSERT_EQ(gains.size(), 2u);
    // The source's volume times the group's gain: 0.5 x 0.5.
    EXPECT_NEAR(gains[0], 0.25f, 1e-4f);
    // -80 dB is true silence here, not the 0.0001 the formula would give. The source never set its
    // output, so this also shows that sources belong to the effects group by default.
    EXPECT_FLOAT_EQ(gains[1], 0.0f);
    EXPECT_TRUE(fx.isPlaying()) << "a silenced group still plays";
}

TEST(audioDistanceGain, FollowsTheRolloff) {
    VoiceState v;
    v.spatialBlend = 1;
    v.minDistance = 2;
    v.maxDistance = 10;
    v.position = {0, 0, 0};
    const struct {
        AudioRolloff rolloff;
        // Logarithmic gain is minDistance / distance with the distance held within 2..10: at 4 it
        // is 2 / 4 = 0.5, and at 20 it stays at 2 / 10 = 0.2. Linear gain falls from 1 at 2 to 0
        // at 10, so 6 gives (10 - 6) / (10 - 2) = 0.5.
        float distance, gain;
    } table[] = {{AudioRolloff::Logarithmic, 1, 1},   {AudioRolloff::Logarithmic, 4, 0.5f}, {AudioRolloff::Logarithmic, 20, 0.2f},
                 {AudioRolloff::Linear, 2, 1},        {AudioRolloff::Linear, 6, 0.5f},      {AudioRolloff::Linear, 12, 0}};
    for (const auto& row : table) {
        v.rolloff = row.rolloff;
        EXPECT_NEAR(distanceGain(v, {row.distance, 0, 0}), row.gain, 1e-5f) << row.distance;
    }
    // With no spatial blend the distance is ignored, even far beyond maxDistance.
    v.spatialBlend = 0;
    EXPECT_FLOAT_EQ(distanceGain(v, {100, 0, 0}), 1);
}

// ---- scene data ----

TEST(audioClipNames, UnknownClipsInSceneFilesAreRefused) {
    registerAudioTypes(registry());
    Project p;
    p.contentDir = testing::TempDir();
    p.scenes = {"audio_ok.json", "audio_bad.json"};
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the loader reads it.
    std::ofstream(p.contentDir + "/audio_ok.json")
        << R"({"objects": [{"name": "MUSIK_LEVEL", "components": [{"type": "AudioSource", "clip": {"clip": "danger_theme"}, "output": "Music", "loop": true}]}]})";
    std::ofstream(p.contentDir + "/audio_bad.json")
        << R"({"objects": [{"name": "Door", "components": [{"type": "AudioSource", "clip": {"clip": "door_sqeak"}}]}]})";
    ContentLoader loader(p);
    World world(p, &loader);
    // Comes before the load, because the source starts playing while the scene loads: isPlaying()
    // is checked below without a single step.
    installAudio(world);
    ASSERT_TRUE(world.loadSceneNow(0));
    auto* src = world.find("MUSIK_LEVEL")->getComponent<AudioSource>();
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(src->output, AudioGroup::Music);
    LogCapture log;
    // The index follows p.scenes, so 1 is the scene with the misspelt clip.
    EXPECT_FALSE(world.loadSceneNow(1));
    EXPECT_TRUE(log.contains("audio_bad.json")) << log.text();
    EXPECT_TRUE(log.contains("unknown sound clip 'door_sqeak'")) << log.text();
    std::filesystem::remove(p.contentDir + "/audio_ok.json");
    std::filesystem::remove(p.contentDir + "/audio_bad.json");
}

}  // namespace
}  // namespace engine
