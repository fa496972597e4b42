// Loading a level: from the main menu with the persistent objects in place, level 1 is asked
// for and one frame runs: the old scene goes, the level is built (its copies of the persistent
// objects remove themselves), the navigation mesh is made from its static colliders, and the
// level controller sets up the difficulty's content and places the player. Goal: under 50 ms.
// The main menu's own first frame is measured too, for scale.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "GameSession.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"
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

void BM_LevelOneToFirstFrame(benchmark::State& state) {
    Menu m;
    if (!m.g) {
        state.SkipWithError("content/project.json was refused");
        return;
    }
    World& w = *m.g->world;
    w.loadSceneNow(0);
    w.step(kDt);
    for (auto _ : state) {
        w.loadScene(1);
        w.step(kDt);
        state.PauseTiming();
        if (w.activeScene() != 1 || !w.findObjectOfType<game::ZadanieEchLevelNewVar>()) {
            state.SkipWithError("level 1 did not start");
            break;
        }
        // Back to the menu, out of the measurement; the level's first save is dropped with it.
        w.loadScene(0);
        w.step(kDt);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LevelOneToFirstFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same for every later level of the build list, entered from the menu (argument: its scene).
void BM_LevelToFirstFrame(benchmark::State& state) {
    const int scene = int(state.range(0));
    Menu m;
    if (!m.g) {
        state.SkipWithError("content/project.json was refused");
        return;
    }
    World& w = *m.g->world;
    if (scene >= w.sceneCount()) {
        state.SkipWithError("no such scene in the build list");
        return;
    }
    w.loadSceneNow(0);
    w.step(kDt);
    for (auto _ : state) {
        w.loadScene(scene);
        w.step(kDt);
        state.PauseTiming();
        if (w.activeScene() != scene || !w.findObjectOfType<game::ZadanieEchLevelNewVar>()) {
            state.SkipWithError("the level did not start");
            break;
        }
        w.loadScene(0);
        w.step(kDt);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LevelToFirstFrame)->DenseRange(2, 5)->Unit(benchmark::kMillisecond)->MinTime(2.0);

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
