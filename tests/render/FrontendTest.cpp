#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <cstring>

#include "GlFixture.h"
#include "render/gl/Shader.h"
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

// The context is the one asked for: desktop GL 3.3 core by default, OpenGL ES 3.0 (what phones
// give) under MORVANETH_GLES=1, where every picture test of this program runs again.
TEST_F(RenderFrontend, DrawsOnTheContextAskedFor) {
    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const std::string glsl = reinterpret_cast<const char*>(glGetString(GL_SHADING_LANGUAGE_VERSION));
    EXPECT_EQ(window->gles(), askedForGles());
    EXPECT_EQ(render::gl::esContext(), askedForGles());
    if (askedForGles()) {
        EXPECT_EQ(version.rfind("OpenGL ES 3.", 0), 0u) << version;
        EXPECT_NE(glsl.find("OpenGL ES GLSL ES 3."), std::string::npos) << glsl;
        // Desktop sources are given the ES header, with full precision.
        const std::string es = render::gl::forContext("#version 330 core\nvoid main() {}\n");
        EXPECT_EQ(es.rfind("#version 300 es\nprecision highp float;", 0), 0u) << es;
    } else {
        int major = 0, minor = 0;
        glGetIntegerv(GL_MAJOR_VERSION, &major);
        glGetIntegerv(GL_MINOR_VERSION, &minor);
        EXPECT_GE(major * 10 + minor, 33) << version;
        EXPECT_EQ(render::gl::forContext("#version 330 core\nvoid main() {}\n"), "#version 330 core\nvoid main() {}\n");
    }
    // Drawing works there: a scene and its interface leave no GL error behind.
    load(0);
    draw("context");
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
