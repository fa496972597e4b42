// Loading a level: from the main menu with the persistent objects in place, a level is asked
// for and one frame runs: the old scene goes, the level is built (its copies of the persistent
// objects remove themselves), the navigation mesh is made from its static colliders, and the
// level controller sets up the difficulty's content and places the player. Goal: under 50 ms,
// for every level of the build list (one benchmark each, read from content/project.json).
// The main menu's own first frame is measured too, for scale.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GameSession.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"
#include "engine/data/Content.h"
#include "game/Game.h"
#include "game/level/ZadanieEchLevelNewVar.h"
#include "game/menu/DontDestroy.h"
#include "game/state/AllScore.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// The game at its start, with a data folder of its own.
struct Menu : bench::GameSession {
    Menu() : GameSession("level-bench") {}
};

void levelToFirstFrame(benchmark::State& state, int level) {
    Menu m;
    if (!m.g) {
        state.SkipWithError("content/project.json was refused");
        return;
    }
    World& w = *m.g->world;
    w.loadSceneNow(0);
    w.step(kDt);
    for (auto _ : state) {
        w.loadScene(level);
        w.step(kDt);
        state.PauseTiming();
        if (w.activeScene() != level || !w.findObjectOfType<game::ZadanieEchLevelNewVar>()) {
            state.SkipWithError("the level did not start");
            break;
        }
        // Back to the menu, out of the measurement; the level's first save is dropped with it.
        w.loadScene(0);
        w.step(kDt);
        state.ResumeTiming();
    }
}
// One benchmark per level of the build list: BM_LevelToFirstFrame/N_file.
const bool registered = [] {
    Project p;
    std::vector<std::string> errors;
    if (!loadProject(std::string(MORV_CONTENT_DIR) + "/project.json", p, errors)) return false;
    for (int i = 1; i < int(p.scenes.size()); ++i) {
        const std::string name = std::filesystem::path(p.scenes[size_t(i)]).stem().string();
        benchmark::RegisterBenchmark(("BM_LevelToFirstFrame/" + std::to_string(i) + "_" + name).c_str(),
                                     [i](benchmark::State& st) { levelToFirstFrame(st, i); })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2.0);
    }
    return true;
}();

void BM_MainMenuFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto m = std::make_unique<Menu>();
        state.ResumeTiming();
        m->g->world->loadSceneNow(0);
        m->g->world->step(kDt);
        state.PauseTiming();
        m.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MainMenuFirstFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
