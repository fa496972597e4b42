/*
 * Registers the types of the sound components with the engine in a single call.
 */
#include "game/sound/Sound.h"

#include "game/sound/Ambience.h"
#include "game/sound/AmbientCalls.h"
#include "game/sound/MenuMusic.h"

namespace game {

void registerSound(engine::Registry& r) {
    describeAmbientCalls(r);
    describeAmbience(r);
    describeMenuMusic(r);
}

}  // namespace game
