/*
 * Voices are started, moved and stopped on an OpenAL output, and the gain it computes is compared
 * with the expected distance and volume model. The fixture works without sound hardware by way of
 * OpenAL Soft's null driver. A separate test covers an output that could not open its device and
 * must accept the same calls without keeping voices.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "render/audio/AlOutput.h"

using namespace engine;

namespace {

ClipPtr tone(float seconds) {
    auto c = std::make_shared<AudioClip>();
    c->name = "tone";
    c->sampleRate = 22050;
    c->samples.resize(size_t(seconds * 22050));
    for (size_t i = 0; i < c->samples.size(); ++i) c->samples[i] = 0.3f * std::sin(float(i) * 0.1f);
    return c;
}

class RenderAlOutput : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to run before the output opens its device. The final 0 keeps a driver already chosen
        // in the environment.
        setenv("ALSOFT_DRIVERS", "null", 0);
        out = std::make_unique<render::AlOutput>();
        if (out->silent()) GTEST_SKIP() << "no OpenAL device, not even the null one";
    }
    std::unique_ptr<render::AlOutput> out;
};

TEST_F(RenderAlOutput, PlacedVoicesFadeWithTheModelsDistance) {
    ListenerState l;
    l.present = true;
    out->setListener(l);
    out->setVolumes({1, 0.5f, 1});
    // Expected is gain times group volume times distance factor. At (-6, 0, 8) the distance is 10,
    // so 0.8 * 1 / 10 gives 0.08; music gives 0.8 * 0.5 = 0.4.
    struct Case {
        float blend;
        Vec3 at;
        AudioGroup group;
        float expected;
    } cases[] = {
        {0, {0, 0, 40}, AudioGroup::Effects, 0.8f},     // flat: distance does not count
        {1, {0, 0, 0.5f}, AudioGroup::Effects, 0.8f},   // inside the minimum distance
        {1, {0, 0, 10}, AudioGroup::Effects, 0.08f},    // min / d
        {1, {-6, 0, 8}, AudioGroup::Effects, 0.08f},
        {0, {0, 0, 0}, AudioGroup::Music, 0.4f},        // the desktop's music volume
    };
    VoiceId id = 1;
    for (const Case& c : cases) {
        VoiceState v;
        v.clip = tone(1);
        v.gain = 0.8f;
        v.spatialBlend = c.blend;
        v.position = c.at;
        v.group = c.group;
        out->startVoice(id, v);
        EXPECT_NE(out->sourceOf(id), 0u);
        EXPECT_NEAR(out->gainOf(id), c.expected, 1e-4) << "voice " << id;
        ++id;
    }
    EXPECT_EQ(out->voiceCount(), 5u);
    // Moving closer: the update follows.
    VoiceState v;
    v.clip = tone(1);
    v.spatialBlend = 1;
    v.position = {0, 0, 2};
    // Voice 3 was at distance 10 and is now at 2, which gives 1 / 2.
    out->updateVoice(3, v);
    EXPECT_NEAR(out->gainOf(3), 0.5f, 1e-4);
    for (VoiceId i = 1; i < id; ++i) out->stopVoice(i);
    EXPECT_EQ(out->voiceCount(), 0u);
    EXPECT_EQ(out->sourceOf(1), 0u);
}

TEST(RenderAlOutputSilent, WithoutADeviceTheGameGoesOnQuietly) {
    render::AlOutput out("no such sound device");
    EXPECT_TRUE(out.silent());
    VoiceState v;
    v.clip = tone(0.5f);
    out.setListener({});
    out.startVoice(7, v);
    out.updateVoice(7, v);
    EXPECT_EQ(out.voiceCount(), 0u);
    out.stopVoice(7);
    out.endFrame();
}

}  // namespace
