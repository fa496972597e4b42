// The first level's frame with twenty monsters of every kind: eighteen on patrol over the
// yard's zones and two chasing the player (who stays alive: their reach is taken away), headless
// at 60 frames a second. Goal: at most 0.3 ms for the whole world's frame (physics, navigation,
// monsters, player). A second measure runs only the monsters' own frame step and reports its
// cost per monster.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/Game.h"
#include "game/enemies/EnemWaypoint.h"
#include "game/enemies/EnemyCore.h"
#include "game/level/Spawners.h"
#include "game/menu/DontDestroy.h"
#include "game/menu/LevelDifficul.h"
#include "game/menu/MenuGlav.h"
#include "game/player/FPSCharControlerPlayer.h"
#include "game/state/AllScore.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kMonsters = 20;

struct Level {
    std::unique_ptr<Game> g;
    std::filesystem::path dir;
    std::vector<Ref<game::EnemyCore>> monsters;

    Level() {
        setLogLevel(LogLevel::Warning);
        game::AllScore::initialize();
        game::DontDestroyMenu::_instansMenu.reset();
        game::DontDestroyPlayer::_instansPlayer.reset();
        game::DontDestroyInventory::_instansInventory.reset();
        game::DontDestrMusick::_instansMusick.reset();
        game::FPSCharControlerPlayer::_playerdead = false;
        registerEngineTypes(registry());
        game::registerTypes(registry());
        std::vector<std::string> errors;
        g = makeGame(std::string(MORV_CONTENT_DIR) + "/project.json", errors);
        if (!g) return;
        dir = std::filesystem::temp_directory_path() / ("morv-enemies-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        World& w = *g->world;
        w.environment().dataDir = dir.string();
        w.environment().language = "en";
        w.loadSceneNow(0);
        w.step(kDt);
        if (auto* m = w.findObjectOfType<game::MenuGlav>()) m->PrivasiOk();
        w.findObjectOfType<game::LevelDifficul>()->DifficulNow(2);
        w.loadScene(1);
        for (int i = 0; i < 30; ++i) w.step(kDt);
        populate();
        for (int i = 0; i < 120; ++i) w.step(kDt);  // under way: patrols chosen, the chase begun
    }
    ~Level() {
        g.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Hard mode's own monsters, and more of every kind from the real templates on the zones'
    // points, up to twenty; all patrol, two chase.
    void populate() {
        World& w = *g->world;
        const char* kinds[] = {"EnemyBasic", "Pugalo", "PugaloWight", "SmallHiha", "Watchmaker"};
        std::vector<game::EnemySpoun*> spawners = w.findObjectsOfType<game::EnemySpoun>();
        int n = int(w.findObjectsOfType<game::EnemyCore>().size());
        for (int k = 0; n < kMonsters; ++k, ++n) {
            game::EnemySpoun* s = spawners[size_t(k) % spawners.size()];
            const auto& pts = s->_SpounPointEnemy;
            SceneObject* p = pts[size_t(k / int(spawners.size())) % pts.size()].get();
            SceneObject* e = w.instantiate(TemplateRef{kinds[k % 5]}, p->transform().position() + Vec3(0.5f, 0, 0.5f),
                                           p->transform().rotation(), p->transform().parent());
            if (auto* wp = e ? e->getComponent<game::EnemWaypoint>() : nullptr) wp->_enemySpountPoint = pts;
        }
        w.step(kDt);
        for (game::EnemyCore* e : w.findObjectsOfType<game::EnemyCore>()) {
            e->_fitedistans = 0;  // nobody dies: the frame stays the frame of a hunt
            monsters.emplace_back(e);
        }
        // The player in the south yard; the first two monsters hunt him.
        w.findWithTag("Player")->transform().setPosition({0, 0.05f, -8});
        for (int i = 0; i < 2; ++i) {
            game::EnemyCore* e = monsters[size_t(i)].get();
            e->Appear(-6.0f + 12 * i, -10, 90);
            e->_Playeractiv = true;
            e->_timerlost = 1e6f;
        }
    }
};

void BM_LevelFrameTwentyMonsters(benchmark::State& state) {
    Level l;
    if (!l.g) {
        state.SkipWithError("content/project.json was refused");
        return;
    }
    World& w = *l.g->world;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) w.step(kDt);
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
                      double(std::max<benchmark::IterationCount>(1, state.iterations()));
    char label[96];
    std::snprintf(label, sizeof label, "goal 300 us: %s (%.1f us)", us <= 300 ? "met" : "MISSED", us);
    state.SetLabel(label);
    int chasing = 0;
    for (const auto& m : l.monsters)
        if (m && m->_Playeractiv) ++chasing;
    state.counters["monsters"] = double(l.monsters.size());
    state.counters["chasing"] = chasing;
    if (game::FPSCharControlerPlayer::_playerdead) state.SkipWithError("the player died: the frame is no longer a hunt");
}
BENCHMARK(BM_LevelFrameTwentyMonsters)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// Only the monsters' frame step (look, listen, patrol, chase), per monster.
void BM_MonsterFrameStep(benchmark::State& state) {
    Level l;
    if (!l.g) {
        state.SkipWithError("content/project.json was refused");
        return;
    }
    World& w = *l.g->world;
    std::vector<game::EnemyCore*> all;
    for (const auto& m : l.monsters)
        if (m) all.push_back(m.get());
    int frame = 0;
    double spent = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (game::EnemyCore* e : all) e->onUpdate();
        spent += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
        if (++frame % 60 == 0) {
            state.PauseTiming();
            w.step(kDt);  // the world moves on now and then, so the step meets fresh positions
            state.ResumeTiming();
        }
    }
    state.counters["monsters"] = double(all.size());
    state.counters["us_per_monster"] = spent / double(state.iterations()) / double(all.size());
}
BENCHMARK(BM_MonsterFrameStep)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
