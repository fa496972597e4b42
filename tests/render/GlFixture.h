// A hidden window with a GL 3.3 context for the picture tests, and a world built from the
// fixture project. Tests skip when no GL context can be made on this machine.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/core/TypeInfo.h"
#include "render/Frontend.h"
#include "render/Window.h"
#include "render/gl/Screenshot.h"

// True when the tests run on an OpenGL ES context (MORVANETH_GLES=1): there a missing context
// fails the test instead of skipping it, so that the ES run cannot pass by drawing nothing.
inline bool askedForGles() {
    const char* es = std::getenv("MORVANETH_GLES");
    return es && *es && std::string(es) != "0";
}

// The data folders of the two runs (desktop GL and ES) apart, since ctest runs them side by side.
// Told apart by context and by process: the same test may run at the same time in the ES run
// or in another checkout's suite, and must not read the other's files.
inline std::string dataSuffix() { return std::string(askedForGles() ? "-gles-" : "-") + std::to_string(getpid()); }

// Where the pictures of the tests are kept: $MORV_SHOTS_DIR, else morvaneth-shots in the
// temporary folder (its gles/ folder for the ES run).
inline std::string shotsDir() {
    const char* d = std::getenv("MORV_SHOTS_DIR");
    std::string dir = d && *d ? std::string(d) + "/" : ::testing::TempDir() + "morvaneth-shots/";
    if (askedForGles()) dir += "gles/";
    std::filesystem::create_directories(dir);
    return dir;
}

class GlFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 320, kHeight = 180;

    void SetUp() override {
        engine::registerEngineTypes(engine::registry());
        std::string error;
        window = render::Window::openOffscreen(kWidth, kHeight, error);
        if (!window && askedForGles()) FAIL() << "no OpenGL ES context: " << error;
        if (!window) GTEST_SKIP() << "no GL context: " << error;
        std::vector<std::string> errors;
        game = engine::makeGame(std::string(MORV_TEST_DIR) + "/render/fixtures/project.json", errors);
        ASSERT_TRUE(game) << (errors.empty() ? "" : errors[0]);
        game->world->environment().dataDir = ::testing::TempDir() + "/render-data" + dataSuffix();
        frontend = std::make_unique<render::Frontend>(*game->world);
        ASSERT_TRUE(frontend->init(error)) << error;
    }
    void TearDown() override {
        frontend.reset();
        game.reset();
        window.reset();
    }

    engine::World& world() { return *game->world; }
    void load(int scene) {
        frontend->beginFrame(window->width(), window->height());
        ASSERT_TRUE(world().loadSceneNow(scene));
        world().step(1.0f / 60);
    }
    // Draws the world and reads it back; also keeps it as NAME.png in shotsDir() for a look by eye.
    render::gl::Image draw(const std::string& name) {
        frontend->beginFrame(window->width(), window->height());
        frontend->draw(window->width(), window->height());
        render::gl::Image img = render::gl::readPixels(window->width(), window->height());
        std::string error;
        render::gl::writePng(shotsDir() + name + ".png", img, error);
        return img;
    }

    std::unique_ptr<render::Window> window;
    std::unique_ptr<engine::Game> game;
    std::unique_ptr<render::Frontend> frontend;
};
