// The game's components: every folder registers its types here, once, at start-up.
#pragma once

#include "engine/core/Registry.h"

namespace game {

void registerTypes(engine::Registry& r);

}  // namespace game
