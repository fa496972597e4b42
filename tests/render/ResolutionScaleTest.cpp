#include <gtest/gtest.h>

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
    frames(r, ResolutionScale::kFramesPerDecision, 10);
    EXPECT_FLOAT_EQ(r.scale(), 0.5f) << "between the two limits the share stays";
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
