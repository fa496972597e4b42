// The night's sound around the player: the calls of an ambience (dogs, owls, creaks, drips
// placed about the listener at random) and the main menu's music.
#pragma once

namespace engine {
class Registry;
}

namespace game {

void registerSound(engine::Registry& r);

}  // namespace game
