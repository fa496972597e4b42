// The bot playing the first level in easy mode, with its monsters, headless: how many seconds
// of game time pass per second of wall-clock time (the goal: at least 200). The bot chooses the
// difficulty on the menu, enters the level and plays; the time measured is the level's, the
// bot's own thinking included.
#include <benchmark/benchmark.h>

#include <sstream>

#include "GameSession.h"
#include "autoplay/Bot.h"
#include "engine/core/World.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

void BM_AutoplayLevel1(benchmark::State& state) {
    bench::GameSession s("autoplay");
    if (!s.g) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    engine::World& w = *s.g->world;
    std::ostringstream log;  // the bot's progress lines, not printed
    autoplay::BotOptions o;
    o.difficulty = int(state.range(0));
    o.wholeGame = false;
    o.gameSecondsLimit = 1e9;
    autoplay::Bot bot(w, o, log);
    w.loadSceneNow(0);
    for (int i = 0; i < 60 * 30 && w.activeScene() == 0; ++i) {
        if (bot.difficultyChosen()) w.loadScene(1);
        bot.act(kDt);
        w.step(kDt);
    }
    if (w.activeScene() != 1) {
        state.SkipWithError("the bot did not get into the first level");
        return;
    }
    double gameSeconds = 0;
    for (auto _ : state) {
        // One second of game time a round.
        for (int i = 0; i < 60; ++i) {
            bot.act(kDt);
            w.step(kDt);
        }
        gameSeconds += 60 * kDt;
    }
    state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["goal"] = 200;
    state.SetLabel(o.difficulty == 1 ? "easy" : "hard");
}
BENCHMARK(BM_AutoplayLevel1)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
