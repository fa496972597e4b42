// The desktop front end on the game's own content in a hidden window: the real project, a
// private data folder, frames stepped and drawn at 1280x720, pictures kept in shotsDir().
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "GlFixture.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Ui.h"
#include "game/Game.h"
#include "game/menu/FlowFixture.h"  // tests/game/menu: freshRun()
#include "game/menu/MenuGlav.h"
#include "render/Frontend.h"
#include "render/Window.h"
#include "render/gl/Screenshot.h"

namespace {

using namespace engine;

class ContentShot : public ::testing::Test {
protected:
    // The prefix of the pictures and data folders of this group of tests.
    virtual std::string shotPrefix() const { return "content"; }
    // The desktop window's first size.
    static constexpr int kWidth = 1280, kHeight = 720;
    static constexpr float kDt = 1.0f / 60;

    void SetUp() override {
        flowtest::freshRun();
        engine::registerEngineTypes(engine::registry());
        game::registerTypes(engine::registry());
        std::string error;
        window_ = render::Window::openOffscreen(kWidth, kHeight, error);
        if (!window_ && askedForGles()) FAIL() << "no OpenGL ES context: " << error;
        if (!window_) GTEST_SKIP() << "no GL context: " << error;
        std::vector<std::string> errors;
        game_ = engine::makeGame(std::string(MORV_CONTENT_DIR) + "/project.json", errors);
        ASSERT_TRUE(game_) << (errors.empty() ? "" : errors[0]);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dataDir_ = std::filesystem::path(::testing::TempDir()) / (shotPrefix() + "-shot-" + std::string(info->name()) + dataSuffix());
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        world().environment().dataDir = dataDir_.string();
        world().environment().language = "en";
        frontend_ = std::make_unique<render::Frontend>(world());
        ASSERT_TRUE(frontend_->init(error)) << error;
    }
    void TearDown() override {
        frontend_.reset();
        game_.reset();
        window_.reset();
        flowtest::freshRun();
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

    World& world() { return *game_->world; }
    SceneObject* at(const std::string& path) { return world().findPathAny(path); }
    game::MenuGlav& menu() { return *at("All MENU")->getComponent<game::MenuGlav>(); }

    void boot(int scene) {
        frontend_->beginFrame(kWidth, kHeight);
        ASSERT_TRUE(world().loadSceneNow(scene));
        step();
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            frontend_->beginFrame(kWidth, kHeight);
            world().step(kDt);
        }
    }
    void run(float seconds) { step(int(std::lround(seconds / kDt))); }
    // The main menu as a player has it once the privacy notice is accepted with its button.
    // NOTICE names a picture of the notice, when wanted.
    void openMainMenu(const char* notice = nullptr) {
        boot(0);
        Canvas* privacy = at("All MENU/Privacy_Policy_Canvas")->getComponent<Canvas>();
        ASSERT_TRUE(privacy->enabled()) << "a first start asks about the privacy policy";
        if (notice) draw(notice);
        const auto ok = ui(world()).centerOf(*at("All MENU/Privacy_Policy_Canvas/Panel/Ok"));
        ASSERT_TRUE(ok);
        ui(world()).tap(*ok);
        step();
        ASSERT_FALSE(privacy->enabled());
    }
    Rect rectOf(const std::string& path) {
        SceneObject* o = at(path);
        EXPECT_TRUE(o) << path;
        const UiLayout* l = o ? ui(world()).layoutOf(*o) : nullptr;
        EXPECT_TRUE(l) << path << " is not laid out";
        return l ? l->rect : Rect{};
    }
    render::gl::Image draw(const std::string& name) {
        frontend_->beginFrame(kWidth, kHeight);
        frontend_->draw(kWidth, kHeight);
        render::gl::Image img = render::gl::readPixels(kWidth, kHeight);
        std::string error;
        EXPECT_TRUE(render::gl::writePng(shotsDir() + shotPrefix() + "_" + name + ".png", img, error)) << error;
        return img;
    }
    // Pixels of a rectangle (clipped to the screen) that pass a test.
    template <class F>
    static int count(const render::gl::Image& img, const Rect& r, F&& pass) {
        int n = 0;
        for (int y = std::max(0, int(r.y)); y < std::min(kHeight, int(r.y + r.h)); ++y)
            for (int x = std::max(0, int(r.x)); x < std::min(kWidth, int(r.x + r.w)); ++x)
                if (pass(img.at(x, y))) ++n;
        return n;
    }

    std::filesystem::path dataDir_;
    std::unique_ptr<render::Window> window_;
    std::unique_ptr<engine::Game> game_;
    std::unique_ptr<render::Frontend> frontend_;
};

}  // namespace
