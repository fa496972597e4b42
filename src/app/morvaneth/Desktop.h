// The desktop game: the window loop around the world. Opens the window, steps the world with
// the measured frame time, draws the scene and the user interface, plays the sound, and writes
// the desktop settings when the player quits.
#pragma once

#include "app/morvaneth/Options.h"

namespace app {

// True when a window can be shown (SDL video works on a real display, or the offscreen
// driver was asked for).
bool desktopAvailable();
// Runs the game in a window until the player quits; the exit code.
int runDesktop(const Options& o);

}  // namespace app
