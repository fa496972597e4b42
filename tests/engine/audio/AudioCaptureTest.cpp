// The capture of what the listener hears: voices mixed frame by frame at the model's levels,
// placed ones panned to their side, loops carried on, paused and finished ones silent, and the
// stream written as a WAV file a player's tools read.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioCapture.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

struct CaptureWorld {
    World world{Project{}};
    CaptureAudioOutput* out = nullptr;
    CaptureWorld() {
        registerAudioTypes(registry());
        auto o = std::make_unique<CaptureAudioOutput>();
        out = o.get();
        audio(world).setOutput(std::move(o));
        AudioClip c;  // half a second of a steady 0.5
        c.name = "dc_half";
        c.samples.assign(11025, 0.5f);
        audio(world).addClip(c);
        SceneObject& ear = world.createObject("Ear");
        ear.addComponent<AudioListener>();
    }
    AudioSource& source(Vec3 at, float blend) {
        SceneObject& o = world.createObject("Speaker");
        o.transform().setPosition(at);
        auto& s = o.addComponent<AudioSource>();
        s.clip = ClipRef{"dc_half"};
        s.playOnAwake = false;
        s.spatialBlend = blend;
        return s;
    }
    void run(float seconds) {
        for (int i = 0, n = int(std::lround(seconds * 60)); i < n; ++i) world.step(1.0f / 60);
    }
    // Mean level of each channel over [from, to) seconds.
    std::pair<float, float> level(float from, float to) const {
        const auto& s = out->samples();
        const size_t a = size_t(from * 22050), b = std::min(size_t(to * 22050), s.size() / 2);
        double l = 0, r = 0;
        for (size_t i = a; i < b; ++i) l += s[2 * i], r += s[2 * i + 1];
        const double n = double(std::max<size_t>(1, b - a));
        return {float(l / n), float(r / n)};
    }
};

struct PlaceCase {
    const char* name;
    Vec3 at;
    float blend;
    bool loop;
    float volume;
    float expectLeft, expectRight;  // in the first 0.4 s
    float expectLater;              // both channels from 0.6 s to 0.9 s (flat cases)
};
class audioCapture : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(audioCapture, MixesWhatTheListenerHears) {
    const PlaceCase c = GetParam();
    CaptureWorld w;
    AudioSource& s = w.source(c.at, c.blend);
    s.loop = c.loop;
    s.volume = c.volume;
    s.Play();
    w.run(1);
    EXPECT_NEAR(w.out->seconds(), 1.0, 1.0 / 22050 * 2) << "one second of sound for one second of game";
    auto [l, r] = w.level(0.05f, 0.4f);
    EXPECT_NEAR(l, c.expectLeft, 0.01f) << c.name;
    EXPECT_NEAR(r, c.expectRight, 0.01f) << c.name;
    auto [l2, r2] = w.level(0.6f, 0.9f);
    EXPECT_NEAR(l2, c.expectLater, 0.01f) << c.name << ": a one-shot ends, a loop goes on";
    EXPECT_NEAR(r2, c.expectLater, 0.01f) << c.name;
}

// A flat voice at volume 1: 0.5 in both ears. Placed 4 m to the right with min distance 1:
// a quarter as loud, all of it on the right. Placed straight ahead: both ears, a quarter each.
INSTANTIATE_TEST_SUITE_P(Cases, audioCapture,
                         ::testing::Values(PlaceCase{"FlatCentred", {0, 0, 0}, 0, false, 1, 0.5f, 0.5f, 0},
                                           PlaceCase{"FlatLooping", {0, 0, 0}, 0, true, 1, 0.5f, 0.5f, 0.5f},
                                           PlaceCase{"FlatHalfVolume", {0, 0, 0}, 0, false, 0.5f, 0.25f, 0.25f, 0},
                                           PlaceCase{"PlacedRight", {4, 0, 0}, 1, false, 1, 0, 0.125f * 1.41421356f, 0},
                                           PlaceCase{"PlacedAhead", {0, 0, 4}, 1, false, 1, 0.125f, 0.125f, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(audioCaptureSides, LeftIsLeftAndPausedIsSilent) {
    CaptureWorld w;
    AudioSource& s = w.source({-3, 0, 0}, 1);
    s.loop = true;
    s.Play();
    w.run(0.3f);
    auto [l, r] = w.level(0.05f, 0.3f);
    EXPECT_GT(l, 0.1f);
    EXPECT_NEAR(r, 0, 1e-4f);
    s.Pause();
    w.run(0.3f);
    auto [pl, pr] = w.level(0.35f, 0.6f);
    EXPECT_NEAR(pl, 0, 1e-4f) << "a paused voice is not heard";
    EXPECT_NEAR(pr, 0, 1e-4f);
}

TEST(audioCaptureFile, WritesAWavFileAndNamesAFileItCannotWrite) {
    CaptureWorld w;
    AudioSource& s = w.source({0, 0, 0}, 0);
    s.Play();
    w.run(0.5f);
    const auto path = std::filesystem::temp_directory_path() / "morv_capture_test.wav";
    std::string error;
    ASSERT_TRUE(w.out->writeWav(path.string(), error)) << error;
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GE(bytes.size(), 44u);
    EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
    EXPECT_EQ(std::string(bytes.data() + 8, 8), "WAVEfmt ");
    auto u32 = [&](size_t at) { return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 | uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24; };
    EXPECT_EQ(u32(24), 22050u) << "sample rate";
    EXPECT_EQ(u32(40), uint32_t(w.out->samples().size() * 2)) << "data length";
    EXPECT_EQ(bytes.size(), 44 + w.out->samples().size() * 2);
    const int16_t first = int16_t(uint16_t(uint8_t(bytes[44])) | uint16_t(uint8_t(bytes[45])) << 8);
    EXPECT_NEAR(first, 16384, 2) << "0.5 as 16-bit";
    std::filesystem::remove(path);

    EXPECT_FALSE(w.out->writeWav("/no/such/folder/x.wav", error));
    EXPECT_NE(error.find("/no/such/folder/x.wav"), std::string::npos) << error;
}

}  // namespace
