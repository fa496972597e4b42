// The player's components (movement, look, flashlight, hiding, ladders, deadly zones, the
// crystal display, the monsters' base enemHealth) and the touch controls that drive them.
#pragma once


namespace engine {
class Registry;
}

namespace game {

void registerPlayer(engine::Registry& r);

}  // namespace game
