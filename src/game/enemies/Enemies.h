// The enemies folder: the monster base and its kinds, hearing and the monsters' world.
#pragma once

namespace engine {
class Registry;
}

namespace game {

// Registers enemHealth, the monster kinds and the pieces of their world.
void registerEnemies(engine::Registry& r);

}  // namespace game
