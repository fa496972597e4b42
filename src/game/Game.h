// The game's components: every folder registers its types here, once, at start-up.
#pragma once


namespace engine {
class Registry;
}

namespace game {

void registerTypes(engine::Registry& r);
// Puts the class-level state of the game (scores, language, the persistent objects' instances)
// back to what a new run starts with, so one process can start the game again (tools).
void resetRunState();

}  // namespace game
