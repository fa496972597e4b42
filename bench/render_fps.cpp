// Frames per second of the first level at 1280×720 through the desktop renderer (Mesa's
// software OpenGL here): one frame is a world step, the drawing and a finished GL pipeline.
// The view is the one a player has on entering the level, without and with the flashlight, at
// the window's full resolution and with the world drawn at three quarters of it (what the
// automatic resolution picks on a slower machine).
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "engine/core/TypeInfo.h"
#include "game/Game.h"
#include "game/state/AllScore.h"
#include "game/ui/JoystikMenu.h"
#include "render/Frontend.h"
#include "render/Window.h"

namespace {

void BM_FirstLevelFrame(benchmark::State& state) {
    engine::registerEngineTypes(engine::registry());
    game::registerTypes(engine::registry());
    std::string error;
    auto window = render::Window::openOffscreen(1280, 720, error);
    if (!window) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    std::vector<std::string> errors;
    auto g = engine::makeGame(std::string(MORV_CONTENT_DIR) + "/project.json", errors);
    if (!g) {
        state.SkipWithError(errors.empty() ? "project refused" : errors[0].c_str());
        return;
    }
    // A data folder of its own, empty at the start: no earlier run's settings or saves.
    const std::filesystem::path data = std::filesystem::temp_directory_path() / ("morvaneth-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    g->world->environment().dataDir = data.string();
    render::Frontend frontend(*g->world);
    if (!frontend.init(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // A player who reaches the level has accepted the privacy notice in the menu.
    game::AllScore::PrivasilinkOk = true;
    frontend.beginFrame(1280, 720);
    if (!g->world->loadSceneNow(g->world->sceneCount() > 1 ? 1 : 0)) {
        state.SkipWithError("the first level was refused");
        return;
    }
    // Second argument: the share of the resolution the world is drawn at, in percent.
    frontend.setRenderScale(float(state.range(1)) / 100.0f);
    // First argument 1: the player carries the flashlight and has it on (its beam shows in the fog).
    game::AllScore::Fanaric = state.range(0) == 1 ? 1 : 0;
    if (auto* panel = g->world->findObjectOfType<game::JoystikMenu>()) panel->_lighteactive = state.range(0) == 1;
    // Past the level's set-up, with a few frames drawn so that the renderer has built what it
    // builds on first use (a software renderer compiles its shader variants at the first draw).
    for (int i = 0; i < 30; ++i) {
        frontend.beginFrame(1280, 720);
        g->world->step(1.0f / 60);
        if (i >= 20) frontend.draw(1280, 720);
    }
    glFinish();
    // MORVANETH_BENCH_SHOT=/tmp/view_ keeps the measured views as /tmp/view_FLASHLIGHT_SHARE.png.
    if (const char* shot = getenv("MORVANETH_BENCH_SHOT")) frontend.screenshot(std::string(shot) + std::to_string(state.range(0)) + "_" + std::to_string(state.range(1)) + ".png", 1280, 720, error);
    for (auto _ : state) {
        frontend.beginFrame(1280, 720);
        g->world->step(1.0f / 60);
        frontend.draw(1280, 720);
        glFinish();
    }
    std::filesystem::remove_all(data);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FirstLevelFrame)->ArgNames({"flashlight", "share"})->Args({0, 100})->Args({1, 100})->Args({1, 75})->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace
