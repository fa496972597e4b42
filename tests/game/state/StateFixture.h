// A world with the persistent "INVENTAR" and its SaveLoad, a private data folder, the game state
// at its start-up values and a fresh door-key array of the inventory.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/state/AllScore.h"
#include "game/state/SaveLoad.h"
#include "game/ui/Leng_select.h"
#include "game/interaction/InventDoorKeys.h"

namespace statetest {

namespace fs = std::filesystem;

inline std::vector<std::uint8_t> readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file the peer (Mono's BinaryFormatter) wrote; tests/nrbf checks them against the peer.
inline std::vector<std::uint8_t> golden(const std::string& name) {
    return readBytes(fs::path(MORV_TEST_DIR) / "nrbf" / "golden" / (name + ".sv"));
}

// The content registry of a loaded level with nothing to record (a level always has one; the
// main menu has none, and there the progress is not written).
struct EmptyLevel : engine::Component, game::LevelContentRecorder {
    bool DetalFoSave() override {
        game::AllScore::_PlayerDiedAll = false;
        return true;
    }
};

class StateFixture : public ::testing::Test {
protected:
    void SetUp() override {
        game::AllScore::initialize();
        game::registerState(engine::registry());
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        dir = fs::temp_directory_path() / ("morv-state-" + std::to_string(::getpid())) / name;
        fs::remove_all(dir);
        fs::create_directories(dir);
        engine::Project project;
        project.scenes = {"menu.json", "level1.json", "level2.json", "level3.json", "level4.json", "level5.json"};
        project.tags = {"Player"};
        world = std::make_unique<engine::World>(project);
        world->environment().dataDir = dir.string();
        world->addService<engine::Input>();
        keys = std::make_shared<std::vector<bool>>(50);
        (*keys)[0] = true;
        inventar = &world->createObject("INVENTAR");
        save = &inventar->addComponent<game::SaveLoad>();
        world->step(0.02f);
    }

    void TearDown() override {
        world.reset();
        game::InventDoorKeys::keys.reset();
        game::Leng_select::_langQestTextInfo = nullptr;
        game::Leng_select::_langSelekt = 0;
        game::AllScore::initialize();
        std::error_code ec;
        fs::remove_all(dir, ec);
        fs::remove(dir.parent_path(), ec);  // the run's own folder, once its last test has gone
    }

    // A level is loaded: its registry lets the progress be written.
    void enterLevel() { world->createObject("Level").addComponent<EmptyLevel>(); }

    fs::path progressFile() const { return dir / "saves" / "saveses.sv"; }
    fs::path menuFile() const { return dir / "saves" / "savemenu.sv"; }
    std::vector<std::string> savedFiles() const {
        std::vector<std::string> names;
        if (fs::exists(dir / "saves")) {
            for (const auto& f : fs::directory_iterator(dir / "saves")) names.push_back(f.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
    std::unique_ptr<engine::World> world;
    std::shared_ptr<std::vector<bool>>& keys = game::InventDoorKeys::keys;  // the inventory's own array
    engine::SceneObject* inventar = nullptr;
    game::SaveLoad* save = nullptr;
};

// Three levels recorded, as the peer's "populated" case: per level a player position, a clock
// detail at a spawn point and an opened plug.
inline void populate(std::shared_ptr<std::vector<bool>>& keys) {
    using namespace game;
    (*AllScore::_saveOnLevel)[1] = (*AllScore::_saveOnLevel)[2] = (*AllScore::_saveOnLevel)[3] = true;
    AllScore::_LevelIndex = 3;
    AllScore::Fanaric = 1;
    (*keys)[3] = (*keys)[7] = true;
    *AllScore::_leveldetaleGet = {0, 10, 8, 4, 0, 0};
    AllScore::CurentPlayerHelth = 2;
    AllScore::_ghostTutorialOk = true;
    AllScore::_ghostKristall = 2;
    AllScore::_pauseButton = false;
    AllScore::_kompasButton = false;
    AllScore::LevelADSOpen->assign(6, true);
    for (int level = 1; level <= 3; ++level) {
        float f = static_cast<float>(level);
        AllScore::_plspPoint->set(level, newList<std::shared_ptr<PlayerSpaunPoint>>(
                                             std::make_shared<PlayerSpaunPoint>(level, engine::Vec3{10.5f * f, 1.25f, -20.0f * f})));
        AllScore::_dict->set(level, newList<std::shared_ptr<PrefGo>>(
                                        std::make_shared<PrefGo>(level, level + 2, false, "Detal_" + std::to_string(level))));
        AllScore::_doorzaglushaka->set(level, newList<std::shared_ptr<DoorZaglushka>>(std::make_shared<DoorZaglushka>(level, 1, true, 0)));
    }
}

}  // namespace statetest
