// The player's frame cost: the controller (input, crouch test, the capsule's move, falls),
// the look and the flashlight's sweep ray, on the first level's player area, walking in a
// circle with the light on. Goal: under 5 µs a frame. The whole frame of that world is
// measured too, for scale.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"
#include "game/Game.h"
#include "game/player/CameraFPS.h"
#include "game/player/FPSCharControlerPlayer.h"
#include "game/player/Fonarik.h"
#include "game/state/AllScore.h"
#include "game/ui/JoystikMenu.h"
#include "game/ui/JoystikScript.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Yard {
    std::unique_ptr<Game> g;
    SceneObject* player = nullptr;
    game::FPSCharControlerPlayer* ctl = nullptr;
    game::CameraFPS* look = nullptr;
    game::Fonarik* light = nullptr;

    Yard() {
        setLogLevel(LogLevel::Warning);
        game::AllScore::initialize();
        registerEngineTypes(registry());
        game::registerTypes(registry());
        std::vector<std::string> errors;
        g = makeGame(std::string(MORV_CONTENT_DIR) + "/project.json", errors);
        if (!g) return;
        World& w = *g->world;
        w.instantiate(TemplateRef{"Level1_PlayerArea"});
        SceneObject& menu = w.createObject("All MENU");
        w.instantiate(TemplateRef{"TouchControls"}, &menu);
        player = w.instantiate(TemplateRef{"Player"}, Vec3(0, 0.05f, -6), Quat(1, 0, 0, 0));
        ctl = player->getComponent<game::FPSCharControlerPlayer>();
        look = player->getComponent<game::CameraFPS>();
        light = player->getComponent<game::Fonarik>();
        player->getComponent<game::JoystikScript>()->setEnabled(false);
        for (int i = 0; i < 30; ++i) w.step(kDt);
        // Walking and turning: a circle about 1.3 m across, with the flashlight lit.
        game::AllScore::Fanaric = 1;
        game::AllScore::_moseSpeed = 1;
        w.findObjectOfType<game::JoystikMenu>()->_lighteactive = true;
        ctl->_runAxis = {0, 1};
        look->_lookAxis = {3, 0};
        for (int i = 0; i < 30; ++i) w.step(kDt);
    }
};

void BM_PlayerFrame(benchmark::State& state) {
    Yard y;
    if (!y.ctl) {
        state.SkipWithError("the player could not be built");
        return;
    }
    for (auto _ : state) {
        y.ctl->onUpdate();
        y.look->onLateUpdate();
        y.light->onUpdate();
    }
    if (!y.light->_fonarik_light || game::FPSCharControlerPlayer::_playerdead) state.SkipWithError("the player stopped walking with the light on");
}
BENCHMARK(BM_PlayerFrame)->Unit(benchmark::kMicrosecond);

void BM_YardWorldFrame(benchmark::State& state) {
    Yard y;
    if (!y.ctl) {
        state.SkipWithError("the player could not be built");
        return;
    }
    for (auto _ : state) y.g->world->step(kDt);
}
BENCHMARK(BM_YardWorldFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
