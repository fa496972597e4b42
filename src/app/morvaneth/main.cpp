// morvaneth: the game. In a window when a display is there; with --headless (or without a
// display, or with a scenario) it runs the deterministic headless world: fixed frame time,
// seeded random source, scenario files.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/morvaneth/Options.h"
#include "autoplay/Run.h"
#include "app/morvaneth/Setup.h"
#include "app/morvaneth/Desktop.h"
#include "game/ui/DesktopOptions.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"
#include "engine/scenario/Scenario.h"
#include "game/Game.h"

namespace {

// The bot plays: the whole game from the menu, or with --scene the level given until the next
// scene begins. Progress a line an event, a summary table at the end.
int runAutoplay(engine::World& world, const app::Options& o) {
    game::setKeyboardMode(world, true);
    autoplay::RunOptions ro;
    ro.bot.difficulty = o.difficulty;
    if (o.seconds >= 0) ro.bot.gameSecondsLimit = o.seconds;
    ro.scene = o.sceneGiven ? o.scene : -1;
    ro.dt = o.dt;
    ro.seed = o.seed;
    ro.record = o.record;
    return autoplay::run(world, ro, std::cout, std::cerr);
}

int runHeadless(app::Options o) {
    std::vector<std::string> errors;
    // Check the scenario before building anything: a wrong line is reported before it runs.
    std::optional<engine::Scenario> scenario;
    if (!o.scenario.empty()) {
        scenario = engine::Scenario::load(o.scenario, errors);
        if (!scenario) {
            for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
            return 2;
        }
        // A recorded run starts from the seed it was recorded with.
        if (auto seed = scenario->seed()) o.seed = *seed;
    }
    auto game = engine::makeGame(app::projectFile(o), errors);
    if (!game) {
        for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
        return 2;
    }
    engine::World& world = *game->world;
    std::string error;
    if (!app::setupWorld(world, o, true, error)) return 2;  // the reason is in the log
    if (o.scene >= world.allSceneCount()) {
        std::fprintf(stderr, "--scene %d: %s\n", o.scene, world.sceneListText().c_str());
        return 2;
    }
    // The bot chooses the difficulty on the main menu first, as a player does, and then enters
    // the level given.
    if (!world.loadSceneNow(o.autoplay ? 0 : o.scene)) return 2;
    if (o.input == "keyboard") game::setKeyboardMode(world, true);
    if (o.autoplay) return runAutoplay(world, o);

    int failures = 0;
    if (scenario) failures = scenario->run(world, o.dt, std::cout);
    long frames = o.frames;
    if (o.seconds >= 0) frames = long(o.seconds / o.dt + 0.5);
    if (frames < 0 && !scenario) frames = long(10.0 / o.dt);  // the demo: ten seconds of the scene
    for (long i = 0; i < frames; ++i) world.step(o.dt);
    if (scenario) {
        std::cout << (failures == 0 ? "scenario passed: " : "scenario FAILED: ") << o.scenario << " ("
                  << scenario->commands().size() << " commands, " << failures << " failed)\n";
    } else {
        std::cout << "ran " << frames << " frames of scene " << world.activeScene() << " ("
                  << world.objectCount() << " objects, " << world.time().time << " s of game time)\n";
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto opts = app::parseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!opts) {
        std::fprintf(stderr, "morvaneth: %s\n%s", error.c_str(), app::usageText());
        return 2;
    }
    if (opts->help) {
        std::fputs(app::usageText(), stdout);
        return 0;
    }
    engine::registerEngineTypes(engine::registry());
    game::registerTypes(engine::registry());
    // Scenarios are for tests: they always run headless.
    if (!opts->headless && opts->scenario.empty()) {
        if (app::desktopAvailable())
            return app::runDesktop(*opts);
        std::puts("morvaneth: no display found; running the headless demo");
    }
    return runHeadless(*opts);
}
