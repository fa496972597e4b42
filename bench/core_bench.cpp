// Frame cost of the engine core: per object with an empty per-frame callback, and starting and
// resuming timed routines.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"

using namespace engine;

namespace {

// Each benchmark builds a world from the same one-scene project, fills it with n objects and times
// either whole world steps or the starting of routines alone. The component types supply the load:
// an empty virtual call, no callback, or a routine that waits frame after frame. Costs are divided
// by n, so the world's fixed work per step is spread into them too.
struct Empty : Component {
    void onUpdate() override {}
};
struct Idle : Component {};  // no per-frame callback: costs nothing per frame

struct Waiter : Component {
    Routine loop() {
        // Never finishes, so the same n routines are still waiting however many frames are timed.
        for (;;) co_await nextFrame();
    }
};

Project project() {
    Project p;
    p.scenes = {"x"};
    return p;
}

void BM_FramePerObject(benchmark::State& state) {
    World w(project());
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i) w.createObject("o").addComponent<Empty>();
    for (int i = 0; i < n; ++i) w.createObject("idle").addComponent<Idle>();  // must not add cost
    // One untimed step keeps first-frame work on the new components out of the figure.
    w.step(0.016f);
    for (auto _ : state) w.step(0.016f);
    // Inverted rate: time / (iterations * n). A 50 us frame with n = 10000 shows as 5 ns; the idle
    // objects' cost, if any, is charged to these n.
    state.counters["ns_per_object"] = benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FramePerObject)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_StartRoutines(benchmark::State& state) {
    const int n = int(state.range(0));
    std::unique_ptr<World> w;
    std::vector<Waiter*> ws;
    for (auto _ : state) {
        state.PauseTiming();
        w.reset();  // the previous round's world goes outside the timing
        // The old pointers died with their world.
        ws.clear();
        w = std::make_unique<World>(project());
        for (int i = 0; i < n; ++i) ws.push_back(&w->createObject("o").addComponent<Waiter>());
        state.ResumeTiming();
        for (Waiter* x : ws) x->startRoutine("loop", x->loop());
    }
    state.counters["ns_per_routine"] = benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StartRoutines)->Arg(10000)->Iterations(30)->Unit(benchmark::kMicrosecond);

void BM_ResumeRoutines(benchmark::State& state) {
    const int n = int(state.range(0));
    World w(project());
    for (int i = 0; i < n; ++i) {
        auto& x = w.createObject("o").addComponent<Waiter>();
        x.startRoutine("loop", x.loop());
    }
    for (auto _ : state) w.step(0.016f);
    state.counters["ns_per_routine"] = benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ResumeRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
