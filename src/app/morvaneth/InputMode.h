// The keyboard-and-mouse mode is a desktop setting: the game-flow controller clears its flag
// when it is created, so the front ends set it again once the first scene is built.
#pragma once

#include "engine/core/World.h"

namespace app {

// Puts every game-flow controller of the world into keyboard-and-mouse mode.
void applyKeyboardMode(engine::World& w);

}  // namespace app
