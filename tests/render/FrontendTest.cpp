#include <gtest/gtest.h>

#include "GlFixture.h"
#include "engine/gfx/Gfx.h"
#ifdef MORV_RENDER_PLATFORM
#include "engine/platform/Platform.h"
#endif

using namespace engine;

namespace {

using RenderFrontend = GlFixture;

TEST_F(RenderFrontend, TellsTheWindowLoopTheScreenAndTheQuit) {
    load(2);
    frontend->beginFrame(640, 360);
    EXPECT_EQ(world().service<Screen>()->width, 640);
    EXPECT_FLOAT_EQ(world().service<Screen>()->aspect(), 640.0f / 360.0f);
    EXPECT_FALSE(frontend->quitRequested());
#ifdef MORV_RENDER_PLATFORM
    platform(world()).quit();
    EXPECT_TRUE(frontend->quitRequested());
#endif
}

}  // namespace
