// The bot: a player that plays the game by itself, as a player in keyboard mode does. Each frame,
// before the world steps, it reads the scene and the game's state (where the pieces, doors, keys
// and monsters are, what it carries, what the level needs) and sets that frame's input: move and
// look, the keys E, F, 1-3, Space, the flashlight's button, and pointer presses on the menus. It
// never sets a field of the game.
//
// It knows a level as a player who has learnt it: it plans on the navigation mesh's paths, takes
// the clock details three at a time to the receptacle, opens doors with E, fetches the key a
// locked door needs (or the switch that powers it) before the door, faces a monster that chases
// it with the flashlight on, and goes on after a death.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class World;
class SceneObject;
}  // namespace engine

namespace autoplay {

struct BotOptions {
    int difficulty = 1;             // 0 Ghost mode, 1 easy, 2 hard (chosen in the menu)
    bool wholeGame = true;          // from "New Game" to the game end; else `level` only
    int level = 1;                  // the level chosen on the level choice when not the whole game
    double gameSecondsLimit = 1800; // a run that takes longer has failed
};

// What happened in a run, for the summary table.
struct LevelResult {
    int scene = 0;
    int delivered = 0, needed = 0;
    int deaths = 0;
    double seconds = 0;  // game time spent in the level
    bool finished = false;
};

class Bot {
public:
    Bot(engine::World& world, BotOptions options, std::ostream& out);
    ~Bot();
    Bot(const Bot&) = delete;
    Bot& operator=(const Bot&) = delete;

    // Reads the world and sets this frame's input. Call before every World::step.
    void act(float dt);
    // Ends the run as failed, out of time, with where the bot stood and what it was doing: the
    // runner's frame budget can run out before the game's clock (paused while a death fades).
    void timeUp();

    bool done() const { return done_; }
    // The difficulty is chosen on the main menu.
    bool difficultyChosen() const;
    // The level to play has no button on the level choice: it has to be entered as that
    // button would enter it.
    bool needsLevelEntered() const;
    bool succeeded() const { return succeeded_; }
    const std::string& reason() const { return reason_; }
    const std::vector<LevelResult>& results() const { return results_; }
    void printSummary(std::ostream& out) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool done_ = false;
    bool succeeded_ = false;
    bool noLevelButton_ = false;
    std::string reason_;
    std::vector<LevelResult> results_;
    friend struct Impl;
};

}  // namespace autoplay
