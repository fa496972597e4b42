// Interaction and inventory: the inspector and usable objects, the inventory and key flags,
// doors and locks, the noise bulletin, the compass, the pick-ups and props, and the level's
// memory (InfoDetaleOnLevel in game/level).
#pragma once


namespace engine {
class Registry;
}

namespace game {

// Registers every component type of the folder and installs the key-flag hooks of the state.
void registerInteraction(engine::Registry& r);

}  // namespace game
