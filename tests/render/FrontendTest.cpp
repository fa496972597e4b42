#include <gtest/gtest.h>

#include "GlFixture.h"
#include "engine/gfx/Gfx.h"
#include "engine/platform/Platform.h"

using namespace engine;

namespace {

using RenderFrontend = GlFixture;

TEST_F(RenderFrontend, TellsTheWindowLoopTheScreenAndTheQuit) {
    load(2);
    frontend->beginFrame(640, 360);
    EXPECT_EQ(world().service<Screen>()->width, 640);
    EXPECT_FLOAT_EQ(world().service<Screen>()->aspect(), 640.0f / 360.0f);
    EXPECT_FALSE(frontend->quitRequested());
    platform(world()).quit();
    EXPECT_TRUE(frontend->quitRequested());
}

}  // namespace
