// The steady headless frame of every scene in the build list (one benchmark per scene, read
// from content/project.json): the scene reached as a player reaches it (the menu with the
// privacy notice accepted; a level entered from the menu, the persistent objects carried
// over), ten seconds of play left to settle (banners, the level's first save), then one
// World::step of a player standing still, in µs. Where a scene has a goal the label says
// whether the frame is within it: the menu 5 µs; the first level 25 µs without its monsters
// (its enemy spawners place none, everything else as shipped: the level the goal was set for)
// and 300 µs as shipped, with them (the goal of a level frame with up to twenty monsters).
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
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/data/Content.h"
#include "game/Game.h"
#include "game/enemies/EnemyCore.h"
#include "game/level/Spawners.h"
#include "game/menu/DontDestroy.h"
#include "game/state/AllScore.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;
const std::string kProject = std::string(MORV_CONTENT_DIR) + "/project.json";

// Goals in µs by scene index; 0: none set.
double goalFor(int scene, bool monsters) {
    switch (scene) {
        case 0: return 5;
        case 1: return monsters ? 300 : 25;
        default: return 0;
    }
}

struct Session : bench::GameSession {
    // `monsters` false: the level's enemy spawners place nobody.
    Session(int scene, bool monsters) : GameSession("scene-bench") {
        if (!g) return;
        World& w = *g->world;
        // A sound is made the first time it plays: made now, no measured frame makes one.
        ClipLibrary::builtin().synthesizeAll();
        game::AllScore::PrivasilinkOk = true;
        if (!w.loadSceneNow(0)) {
            error = "the menu was refused";
            return;
        }
        w.step(kDt);
        if (scene != 0) {
            // As a load asked for in the last frame: built at the start of the next one.
            if (!w.loadSceneNow(scene)) {
                error = "scene " + std::to_string(scene) + " was refused";
                return;
            }
            if (!monsters)
                for (Component* c : w.findComponentsOfType(typeInfoFor<game::EnemySpoun>(), true))
                    static_cast<game::EnemySpoun*>(c)->_amtEnemy = 0;
            w.step(kDt);
        }
        for (int i = 0; i < 600; ++i) w.step(kDt);
        if (w.activeScene() != scene) error = "scene " + std::to_string(scene) + " did not stay loaded";
    }
};

// The measured frame, apart from the settling ones (a profiler can collect this one alone:
// valgrind --tool=callgrind --toggle-collect='*measuredFrame*').
[[gnu::noinline]] void measuredFrame(World& w) { w.step(kDt); }

void steadyFrame(benchmark::State& state, int scene, bool monsters) {
    Session s(scene, monsters);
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
    const size_t enemies = w.findObjectsOfType<game::EnemyCore>().size();
    state.counters["monsters"] = double(enemies);
    if (!monsters && enemies > 0) {
        state.SkipWithError("monsters came without their spawners");
        return;
    }
    if (const double goal = goalFor(scene, monsters); goal > 0) {
        char label[96];
        std::snprintf(label, sizeof label, "goal %.0f us: %s (%.1f us)", goal, us <= goal ? "met" : "MISSED", us);
        state.SetLabel(label);
    }
}

// One benchmark per scene of the build list, and per scene outside it (the endings); the first
// level also without its monsters.
const bool registered = [] {
    Project p;
    std::vector<std::string> errors;
    if (!loadProject(kProject, p, errors)) return false;
    auto add = [](const std::string& name, int scene, bool monsters) {
        benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& st) { steadyFrame(st, scene, monsters); })
            ->Unit(benchmark::kMicrosecond)
            ->MinTime(1.0);
    };
    for (int i = 0; i < p.allSceneCount(); ++i) {
        const std::string name = "BM_SteadyFrame/" + std::to_string(i) + "_" + std::filesystem::path(p.sceneFile(i)).stem().string();
        add(name, i, true);
        if (i == 1) add(name + "_no_monsters", i, false);
    }
    return true;
}();

}  // namespace
