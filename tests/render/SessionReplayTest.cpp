// A player's desktop session recorded and replayed: SDL input (mouse presses on the menus, keys,
// mouse motion) goes through the desktop's input into the real game while the recorder writes
// it; the recording, run by the headless scenario runner in a new world, ends in the same state.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "ContentShotFixture.h"
#include "GlFixture.h"
#include "SdlEvents.h"
#include "engine/Engine.h"
#include "engine/core/TypeInfo.h"
#include "engine/scenario/Recorder.h"
#include "engine/scenario/Scenario.h"
#include "engine/ui/Ui.h"
#include "game/Game.h"
#include "game/menu/DontDestroy.h"
#include "game/ui/DesktopOptions.h"
#include "render/Frontend.h"
#include "render/Window.h"
#include "render/input/SdlInput.h"

namespace {

// Where the run ended: the scene, the player's place and heading, the time.
std::string finalState(engine::World& w) {
    std::ostringstream o;
    o.precision(9);
    o << "scene " << w.activeScene() << " t " << w.time().time;
    if (engine::SceneObject* p = w.findWithTag("Player")) {
        const engine::Vec3 at = p->transform().position();
        o << " player (" << at.x << ", " << at.y << ", " << at.z << ") yaw " << p->transform().eulerAngles().y;
    }
    return o.str();
}

class SessionReplay : public ContentShot {
protected:
    std::string shotPrefix() const override { return "session"; }
    // A press of the left mouse button on an object of the interface, as the window has it
    // (y from the top).
    void click(const std::string& path) {
        engine::SceneObject* o = at(path);
        ASSERT_TRUE(o) << path;
        engine::ui(world()).layout();
        const auto c = engine::ui(world()).centerOf(*o);
        ASSERT_TRUE(c) << path << " is not laid out";
        sdltest::pushMouseButton(int(c->x), kHeight - int(c->y), true);
        sdltest::pushMouseButton(int(c->x), kHeight - int(c->y), false);
    }
    static void mouseMotion(int dx, int dy) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        e.motion.x = kWidth / 2;
        e.motion.y = kHeight / 2;
        SDL_PushEvent(&e);
    }
};

TEST_F(SessionReplay, ARecordedDesktopSessionReplaysToTheSameState) {
    const std::string file = (dataDir_ / "session.scn").string();
    constexpr unsigned long long kSeed = 11;
    world().random().reseed(kSeed);
    frontend_->beginFrame(kWidth, kHeight);
    ASSERT_TRUE(world().loadSceneNow(0));
    game::setKeyboardMode(world(), true);
    render::SdlInput input(world(), *window_, render::InputMode::Keyboard);
    frontend_->connectInput(input);
    std::string recorded;
    {
        engine::Recorder recorder(world(), file, kSeed, "a desktop session in keyboard mode");
        ASSERT_TRUE(recorder.ok());
        // The session: the privacy notice, the level choice, the first level; then a walk
        // with a turn of the mouse on the way.
        for (int frame = 0; frame < 60 * 9; ++frame) {
            if (frame == 10) click("All MENU/Privacy_Policy_Canvas/Panel/Ok");
            if (frame == 30) click("All MENU/START_MENU/Buttons/SelectLocation");
            if (frame == 50) click("All MENU/ChousLevelCanvas/Levels/Level1");
            if (frame == 60 * 5) sdltest::pushKey(SDL_SCANCODE_W, true);
            if (frame > 60 * 6 && frame < 60 * 7) mouseMotion(6, 1);
            if (frame == 60 * 8) sdltest::pushKey(SDL_SCANCODE_W, false);
            input.poll();
            frontend_->beginFrame(kWidth, kHeight);
            world().step(kDt);
            recorder.frame(kDt);
        }
        recorder.close();
        recorded = finalState(world());
    }
    ASSERT_EQ(world().activeScene(), 1) << "the session went into the first level";

    // The replay, in a world of its own without a window.
    std::vector<std::string> errors;
    auto scenario = engine::Scenario::load(file, errors);
    ASSERT_TRUE(scenario) << (errors.empty() ? "" : errors.front());
    ASSERT_EQ(scenario->seed().value_or(0), kSeed);
    frontend_.reset();
    game_.reset();
    flowtest::freshRun();
    auto replay = engine::makeGame(std::string(MORV_CONTENT_DIR) + "/project.json", errors);
    ASSERT_TRUE(replay);
    std::filesystem::remove_all(dataDir_ / "replay");
    replay->world->environment().dataDir = (dataDir_ / "replay").string();
    replay->world->environment().language = "en";
    replay->world->random().reseed(*scenario->seed());
    ASSERT_TRUE(replay->world->loadSceneNow(0));
    game::setKeyboardMode(*replay->world, true);
    std::ostringstream out;
    EXPECT_EQ(scenario->run(*replay->world, kDt, out), 0) << out.str();
    EXPECT_EQ(finalState(*replay->world), recorded);
    EXPECT_NE(recorded.find("player"), std::string::npos);
}

}  // namespace
