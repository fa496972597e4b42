// Frames per second of the desktop at 1280×720 through its renderer (Mesa's software OpenGL
// here): one frame is a world step, the drawing and a finished GL pipeline. The views are the
// main menu once the privacy notice is accepted, and every level of the build list as a
// player has it on entering: the first level without and with the flashlight, at the
// window's full resolution, at three quarters of it and with the automatic resolution; the
// others with the flashlight at full resolution.
//
// Counters: fps (the mean), median_fps (of the frames' own times), cpu_ms (the whole
// process's CPU time per frame: the software renderer's threads included), main_ms (the CPU
// time of the game's own thread per frame: the world's step, the drawing's set-up and what the
// software renderer does there, queueing the triangles), submit_ms (the time until the frame
// is queued; its threads still shade the rest) and, for the
// automatic resolution, min_share (the lowest share it picked during the run, in percent).
// Mesa's software renderer draws with LP_NUM_THREADS threads: 8 unless set otherwise, so that
// runs compare (the count is printed as lp_threads).
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Ui.h"
#include "game/Game.h"
#include "game/state/AllScore.h"
#include "game/ui/JoystikMenu.h"
#include "render/Frontend.h"
#include "render/Window.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

double processCpuSeconds(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Arguments: the scene (0 the main menu, n level n), the flashlight (1 on), the share of the
// resolution the world is drawn at in percent (0 automatic).
void BM_Frame(benchmark::State& state) {
    setenv("LP_NUM_THREADS", "8", 0);
    engine::registerEngineTypes(engine::registry());
    game::registerTypes(engine::registry());
    std::string error;
    auto window = render::Window::openOffscreen(kWidth, kHeight, error);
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
    g->world->environment().language = "en";
    render::Frontend frontend(*g->world);
    if (!frontend.init(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const int scene = int(state.range(0));
    if (scene >= g->world->sceneCount()) {
        state.SkipWithError("the scene is not in the build list");
        return;
    }
    const bool flashlight = state.range(1) == 1;
    const int share = int(state.range(2));
    // A player who reaches the level has accepted the privacy notice in the menu.
    game::AllScore::PrivasilinkOk = true;
    frontend.beginFrame(kWidth, kHeight);
    if (!g->world->loadSceneNow(scene)) {
        state.SkipWithError("the scene was refused");
        return;
    }
    frontend.setRenderScale(float(share) / 100.0f);
    if (scene > 0) {
        // The player carries the flashlight and has it on (its beam shows in the fog).
        game::AllScore::Fanaric = flashlight ? 1 : 0;
        if (auto* panel = g->world->findObjectOfType<game::JoystikMenu>()) panel->_lighteactive = flashlight;
    }
    // Past the scene's set-up, with frames drawn so that the renderer has built what it builds
    // on first use (a software renderer compiles its shader variants at the first draw) and
    // the level's fade has lifted.
    for (int i = 0; i < 150; ++i) {
        frontend.beginFrame(kWidth, kHeight);
        g->world->step(1.0f / 60);
        if (i >= 20) frontend.draw(kWidth, kHeight);
    }
    glFinish();
    // MORVANETH_BENCH_SHOT=/tmp/view_ keeps the measured views as /tmp/view_SCENE_FLASHLIGHT_SHARE.png.
    if (const char* shot = getenv("MORVANETH_BENCH_SHOT"))
        frontend.screenshot(std::string(shot) + std::to_string(scene) + "_" + std::to_string(flashlight) + "_" + std::to_string(share) + ".png",
                            kWidth, kHeight, error);
    std::vector<double> frames;
    frames.reserve(4096);
    float lowest = frontend.renderScale();
    const double cpu0 = processCpuSeconds();
    const double main0 = processCpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    double submitMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        frontend.beginFrame(kWidth, kHeight);
        g->world->step(1.0f / 60);
        const auto t1 = std::chrono::steady_clock::now();
        frontend.draw(kWidth, kHeight);
        const auto t2 = std::chrono::steady_clock::now();
        glFinish();
        submitMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
        frames.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        lowest = std::min(lowest, frontend.renderScale());
    }
    const double cpu = processCpuSeconds() - cpu0;
    const double mainCpu = processCpuSeconds(CLOCK_THREAD_CPUTIME_ID) - main0;
    std::filesystem::remove_all(data);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    if (!frames.empty()) {
        std::nth_element(frames.begin(), frames.begin() + ptrdiff_t(frames.size() / 2), frames.end());
        state.counters["median_fps"] = 1.0 / frames[frames.size() / 2];
        state.counters["cpu_ms"] = cpu * 1000.0 / double(frames.size());
        state.counters["main_ms"] = mainCpu * 1000.0 / double(frames.size());
        state.counters["submit_ms"] = submitMs / double(frames.size());
    }
    if (share == 0) state.counters["min_share"] = lowest * 100.0;
    state.counters["lp_threads"] = std::atof(getenv("LP_NUM_THREADS"));
}
BENCHMARK(BM_Frame)
    ->ArgNames({"scene", "flashlight", "share"})
    ->Args({0, 0, 100})
    ->Args({1, 0, 100})
    ->Args({1, 1, 100})
    ->Args({1, 1, 75})
    ->Args({1, 1, 0})
    ->Args({2, 1, 100})
    ->Args({3, 1, 100})
    ->Args({4, 1, 100})
    ->Args({5, 1, 100})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

}  // namespace
