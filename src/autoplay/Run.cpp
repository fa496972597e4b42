/*
 * Drives a bot through a world frame by frame and turns the outcome into an exit code. Each pass
 * lets the bot act, steps the world by the same fixed time, then hands that frame to the recorder
 * if there is one. The loop ends when the bot is done or the frame budget is spent.
 */
#include "autoplay/Run.h"

#include <memory>
#include <ostream>

#include "engine/core/World.h"
#include "engine/scenario/Recorder.h"
#include "game/menu/MenuGlav.h"

namespace autoplay {

int run(engine::World& world, const RunOptions& o, std::ostream& out, std::ostream& err) {
    BotOptions bo = o.bot;
    bo.wholeGame = o.scene < 0;
    bo.level = o.scene;
    Bot bot(world, bo, out);
    std::unique_ptr<engine::Recorder> recorder;
    if (!o.record.empty()) {
        const char* mode = bo.difficulty == 0 ? "ghost" : bo.difficulty == 1 ? "easy" : "hard";
        const std::string note = std::string("the bot, ") + mode + ", " +
                                 (o.scene >= 0 ? "scene " + std::to_string(o.scene) : std::string("the whole game"));
        recorder = std::make_unique<engine::Recorder>(world, o.record, o.seed, note);
        // Checked before the first step, so an unwritable recording returns 2 with nothing played.
        if (!recorder->ok()) {
            err << "--record " << o.record << ": the file cannot be written\n";
            return 2;
        }
    }
    // Caps the loop in frames, five game seconds past the bot's limit: a limit of 60 at a dt of
    // 0.5 gives 65 / 0.5 + 1 = 131. The dt must be above zero.
    const long maxFrames = long((bo.gameSecondsLimit + 5) / o.dt) + 1;
    bool entered = false;
    for (long i = 0; i < maxFrames && !bot.done(); ++i) {
        // A level that has no button on the level choice is entered as its button would.
        if (o.scene > 0 && !entered && world.activeScene() == 0 && bot.needsLevelEntered())
            if (engine::SceneObject* m = world.findPathAny("All MENU"))
                if (auto* menu = m->getComponent<game::MenuGlav>()) {
                    // Set before the call, so the level is entered this way at most once.
                    entered = true;
                    if (recorder) recorder->command("call \"All MENU\" MenuGlav ChouseLevel " + std::to_string(o.scene));
                    menu->ChouseLevel(o.scene);
                }
        bot.act(o.dt);
        world.step(o.dt);
        if (recorder) recorder->frame(o.dt);
    }
    // Still not done here means the frames ran out.
    if (!bot.done()) bot.timeUp();
    if (recorder) recorder->close();
    bot.printSummary(out);
    if (bot.succeeded()) return 0;
    const char* mode = bo.difficulty == 0 ? "ghost" : bo.difficulty == 1 ? "easy" : "hard";
    // With no results this falls back to the requested scene, so a whole-game run can print a
    // negative level.
    const int level = bot.results().empty() ? o.scene : bot.results().back().scene;
    err << "autoplay: not finished (level " << level << ", " << mode << ", seed " << o.seed << "): " << bot.reason() << "\n";
    if (recorder) err << "autoplay: the run is replayed by: morvaneth --headless --fresh-data --scenario " << o.record << "\n";
    return 1;
}

}  // namespace autoplay
