// The game's own content (content/project.json: the main menu, the levels, the ending) in a
// headless world with a private data folder, English as the system language, and the game
// state, the language and the persistent objects as at the start of a run.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Ui.h"
#include "game/Game.h"
#include "game/level/ZadanieEchLevelNewVar.h"
#include "game/menu/DontDestroy.h"
#include "game/menu/MenuGlav.h"
#include "game/state/AllScore.h"
#include "game/ui/Leng_select.h"

namespace flowtest {

namespace fs = std::filesystem;

inline constexpr float kDt = 1.0f / 60.0f;

// Puts the class-level state of the game back to what a new run starts with.
inline void freshRun() {
    game::AllScore::initialize();
    game::Leng_select::_langSelekt = 0;
    game::Leng_select::_langQestTextInfo = nullptr;
    game::Leng_select::onLanSelect.clear();
    game::DontDestroyMenu::_instansMenu.reset();
    game::DontDestroyPlayer::_instansPlayer.reset();
    game::DontDestroyInventory::_instansInventory.reset();
    game::DontDestrMusick::_instansMusick.reset();
    game::ZadanieEchLevelNewVar::_getDetal = 0;
}

class FlowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        freshRun();
        engine::registerEngineTypes(engine::registry());
        game::registerTypes(engine::registry());
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        dir = fs::temp_directory_path() / ("morv-flow-" + std::to_string(::getpid())) / name;
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::vector<std::string> errors;
        app = engine::makeGame(std::string(MORV_CONTENT_DIR) + "/project.json", errors);
        ASSERT_TRUE(app) << (errors.empty() ? "" : errors.front());
        world = app->world.get();
        world->environment().dataDir = dir.string();
        world->environment().language = "en";
    }

    void TearDown() override {
        app.reset();
        freshRun();
        std::error_code ec;
        fs::remove_all(dir, ec);
        fs::remove(dir.parent_path(), ec);  // the run's own folder, once its last test has gone
    }

    // Builds a scene as the game starts it and runs its first frame.
    void boot(int scene = 0) {
        ASSERT_TRUE(world->loadSceneNow(scene));
        step();
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world->step(kDt);
    }
    void run(float seconds) { step(int(seconds / kDt + 0.5f)); }

    engine::SceneObject* at(const std::string& path) const { return world->findPathAny(path); }
    template <class T>
    T* at(const std::string& path) const {
        engine::SceneObject* o = at(path);
        return o ? o->getComponent<T>() : nullptr;
    }
    game::MenuGlav& menu() const { return *at<game::MenuGlav>("All MENU"); }
    bool canvasOn(const std::string& name) const {
        auto* c = at<engine::Canvas>("All MENU/" + name);
        return c && c->enabled();
    }
    float mixer(const char* name) const {
        float v = 1;
        engine::audio(*world).mixer().GetFloat(name, v);
        return v;
    }
    engine::LoggingAdvertising* ads() const {
        return dynamic_cast<engine::LoggingAdvertising*>(&engine::platform(*world).advertising());
    }
    game::ZadanieEchLevelNewVar* level() const { return world->findObjectOfType<game::ZadanieEchLevelNewVar>(); }
    fs::path progressFile() const { return dir / "saves" / "saveses.sv"; }
    fs::path menuFile() const { return dir / "saves" / "savemenu.sv"; }
    // Presses the screen where a player would, at the middle of the object's rectangle.
    void tapOn(const std::string& path) {
        engine::UiService& ui = engine::ui(*world);
        ui.layout();
        auto centre = ui.centerOf(*at(path));
        ASSERT_TRUE(centre) << path << " is not laid out";
        ui.tap(*centre);
    }
    // Level 1 entered from the main menu through the level choice.
    void enterLevelOne() {
        boot(0);
        menu().PrivasiOk();
        menu().ChouseLevel(1);
        run(1.1f);
        step();
        ASSERT_EQ(world->activeScene(), 1);
    }

    fs::path dir;
    std::unique_ptr<engine::Game> app;
    engine::World* world = nullptr;
};

}  // namespace flowtest
