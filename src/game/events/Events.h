// Scripted events and hazards: volume triggers, scene-event targets, cut-scenes, screamers,
// traps, and the captions and gentler-scares options.
#pragma once

#include "engine/core/Registry.h"

namespace game {

void registerEvents(engine::Registry& r);

}  // namespace game
