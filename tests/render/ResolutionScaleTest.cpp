#include <gtest/gtest.h>

#include <vector>

#include "render/ResolutionScale.h"

using render::ResolutionScale;

namespace {

void frames(ResolutionScale& r, int n, double ms) {
    for (int i = 0; i < n; ++i) r.frame(ms);
}

TEST(RenderResolutionScale, SlowDrawingLowersTheShareStepByStepAndFastDrawingRaisesItAgain) {
    ResolutionScale r(0);
    ASSERT_TRUE(r.automatic());
    EXPECT_FLOAT_EQ(r.scale(), 1.0f);
    frames(r, ResolutionScale::kFramesPerDecision - 1, 30);
    EXPECT_FLOAT_EQ(r.scale(), 1.0f) << "a decision needs a whole set of frames";
    r.frame(30);
    EXPECT_FLOAT_EQ(r.scale(), 0.9f);
    frames(r, 10 * ResolutionScale::kFramesPerDecision, 30);
    EXPECT_FLOAT_EQ(r.scale(), ResolutionScale::kLowest) << "never below half the resolution";
    frames(r, ResolutionScale::kFramesPerDecision, 12);
    EXPECT_FLOAT_EQ(r.scale(), 0.5f) << "fast enough to stay, too slow for more pixels: the share stays";
    frames(r, ResolutionScale::kFramesPerDecision, 4);
    EXPECT_FLOAT_EQ(r.scale(), 0.6f);
    frames(r, 10 * ResolutionScale::kFramesPerDecision, 4);
    EXPECT_FLOAT_EQ(r.scale(), 1.0f) << "never above the window's resolution";
}

TEST(RenderResolutionScale, OneSlowFrameAmongFastOnesChangesNothing) {
    ResolutionScale r(0);
    frames(r, ResolutionScale::kFramesPerDecision * 4, 30);  // down to 0.6
    ASSERT_FLOAT_EQ(r.scale(), 0.6f);
    // A shader built on first use: one frame of 120 ms among frames of 9 ms.
    r.frame(120);
    frames(r, ResolutionScale::kFramesPerDecision - 1, 9);
    EXPECT_FLOAT_EQ(r.scale(), 0.6f);
}

// A renderer whose frame costs a fixed part (the interface, the world's step) and a part that
// grows with the pixels: the automatic share settles on the largest that keeps the frame within
// its budget, climbs back there after a slow spell, and then stays (no step up and down again).
TEST(RenderResolutionScale, SettlesOnTheLargestShareThatFitsAndClimbsBackAfterASlowSpell) {
    struct Case {
        double fixedMs, fullPixelsMs;
        float settled;
    } cases[] = {
        {3, 10, 1.0f},  // fits at full resolution
        {2, 14, 0.9f},  // 16 ms at full: a step down, and 0.9 holds
        {4, 15, 0.8f},  // 19 ms at full, as a software renderer draws a level
        {5, 40, 0.5f},  // never below half the width and height
    };
    for (const Case& c : cases) {
        ResolutionScale r(0);
        auto run = [&](int decisions) {
            std::vector<float> shares;
            for (int d = 0; d < decisions; ++d) {
                frames(r, ResolutionScale::kFramesPerDecision, c.fixedMs + c.fullPixelsMs * double(r.scale() * r.scale()));
                shares.push_back(r.scale());
            }
            return shares;
        };
        run(10);
        std::vector<float> later = run(10);
        for (float s : later) EXPECT_FLOAT_EQ(s, c.settled) << c.fixedMs << " + " << c.fullPixelsMs;
        // A slow spell (another program busy) pushes it down; afterwards it climbs back.
        frames(r, 5 * ResolutionScale::kFramesPerDecision, 60);
        ASSERT_FLOAT_EQ(r.scale(), ResolutionScale::kLowest);
        run(10);
        later = run(10);
        for (float s : later) EXPECT_FLOAT_EQ(s, c.settled) << "after the slow spell: " << c.fixedMs << " + " << c.fullPixelsMs;
    }
}

TEST(RenderResolutionScale, AFixedShareNeverChanges) {
    struct Case {
        float asked, kept;
    } cases[] = {{1, 1}, {0.75f, 0.75f}, {0.2f, 0.5f}, {3, 1}};
    for (const Case& c : cases) {
        ResolutionScale r(c.asked);
        EXPECT_FALSE(r.automatic());
        frames(r, 5 * ResolutionScale::kFramesPerDecision, 40);
        EXPECT_FLOAT_EQ(r.scale(), c.kept) << c.asked;
    }
}

}  // namespace
