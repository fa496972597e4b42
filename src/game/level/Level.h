// The level session: the level controller ZadanieEchLevelNewVar.
#pragma once

#include "engine/core/Registry.h"

namespace game {

void registerLevel(engine::Registry& r);

}  // namespace game
