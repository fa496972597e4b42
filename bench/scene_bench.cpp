// The steady headless frame of every scene in the build list (one benchmark per scene, read
// from content/project.json): the scene reached as a player reaches it (the menu with the
// privacy notice accepted; a level entered from the menu, the persistent objects carried
// over), ten seconds of play left to settle (banners, the level's first save), then one
// World::step of a player standing still, in µs. Where a scene has a goal the label says
// whether the frame is within it: the menu 5 µs, the first level 25 µs.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "GameSession.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Content.h"
#include "game/Game.h"
#include "game/menu/DontDestroy.h"
#include "game/state/AllScore.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;
const std::string kProject = std::string(MORV_CONTENT_DIR) + "/project.json";

// Goals in µs by scene index; 0: none set.
double goalFor(int scene) {
    switch (scene) {
        case 0: return 5;
        case 1: return 25;
        default: return 0;
    }
}

struct Session : bench::GameSession {
    explicit Session(int scene) : GameSession("scene-bench") {
        if (!g) return;
        World& w = *g->world;
        game::AllScore::PrivasilinkOk = true;
        if (!w.loadSceneNow(0)) {
            error = "the menu was refused";
            return;
        }
        w.step(kDt);
        if (scene != 0) {
            w.loadScene(scene);
            w.step(kDt);
        }
        for (int i = 0; i < 600; ++i) w.step(kDt);
        if (w.activeScene() != scene) error = "scene " + std::to_string(scene) + " did not stay loaded";
    }
};

// The measured frame, apart from the settling ones (a profiler can collect this one alone:
// valgrind --tool=callgrind --toggle-collect='*measuredFrame*').
[[gnu::noinline]] void measuredFrame(World& w) { w.step(kDt); }

void steadyFrame(benchmark::State& state, int scene) {
    Session s(scene);
    if (!s.error.empty()) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    World& w = *s.g->world;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) measuredFrame(w);
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
                      double(std::max<benchmark::IterationCount>(1, state.iterations()));
    if (w.activeScene() != scene) {
        state.SkipWithError("the scene changed while it was measured");
        return;
    }
    state.counters["objects"] = double(w.objectCount());
    if (const double goal = goalFor(scene); goal > 0) {
        char label[96];
        std::snprintf(label, sizeof label, "goal %.0f us: %s (%.1f us)", goal, us <= goal ? "met" : "MISSED", us);
        state.SetLabel(label);
    }
}

// One benchmark per scene of the build list, and per scene outside it (the endings).
const bool registered = [] {
    Project p;
    std::vector<std::string> errors;
    if (!loadProject(kProject, p, errors)) return false;
    for (int i = 0; i < p.allSceneCount(); ++i) {
        const std::string name = std::filesystem::path(p.sceneFile(i)).stem().string();
        benchmark::RegisterBenchmark(("BM_SteadyFrame/" + std::to_string(i) + "_" + name).c_str(),
                                     [i](benchmark::State& st) { steadyFrame(st, i); })
            ->Unit(benchmark::kMicrosecond)
            ->MinTime(1.0);
    }
    return true;
}();

}  // namespace
