// The game's own content (content/project.json) in a headless world, for the benchmarks that
// run real scenes: the game state and the persistent objects as at the start of a run, English,
// and a data folder of its own, empty at the start and removed at the end.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "game/Game.h"
#include "game/menu/DontDestroy.h"
#include "game/state/AllScore.h"

namespace bench {

struct GameSession {
    std::unique_ptr<engine::Game> g;
    std::filesystem::path dir;
    std::string error;  // why there is no game

    explicit GameSession(const std::string& name) {
        engine::setLogLevel(engine::LogLevel::Warning);
        game::AllScore::initialize();
        game::DontDestroyMenu::_instansMenu.reset();
        game::DontDestroyPlayer::_instansPlayer.reset();
        game::DontDestroyInventory::_instansInventory.reset();
        game::DontDestrMusick::_instansMusick.reset();
        engine::registerEngineTypes(engine::registry());
        game::registerTypes(engine::registry());
        std::vector<std::string> errors;
        g = engine::makeGame(std::string(MORV_CONTENT_DIR) + "/project.json", errors);
        if (!g) {
            error = errors.empty() ? "content/project.json was refused" : errors.front();
            return;
        }
        dir = std::filesystem::temp_directory_path() / ("morv-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        g->world->environment().dataDir = dir.string();
        g->world->environment().language = "en";
    }
    ~GameSession() {
        g.reset();
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
};

}  // namespace bench
