// A whole bot run in a world: the bot chooses the difficulty on the main menu, then plays the
// whole game (or enters the level given and plays it), one step of the world a frame, with its
// progress and the summary table on `out`; with a recording file, every input of the run is
// written there as a scenario that replays it.
#pragma once

#include <iosfwd>
#include <string>

#include "autoplay/Bot.h"

namespace engine {
class World;
}

namespace autoplay {

struct RunOptions {
    BotOptions bot;
    int scene = -1;              // the level to play; below 0 the whole game from "New Game"
    float dt = 1.0f / 60.0f;     // frame time
    unsigned long long seed = 1; // written into the recording
    std::string record;          // the recording's file; empty: none
};

// Plays. The world has the main menu loaded. Returns 0 when the bot finished, 1 with the
// reason on `err` when it could not, 2 when the recording cannot be written.
int run(engine::World& world, const RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace autoplay
