// What both front ends (the headless runner and the desktop window) do to a freshly made
// world before its first scene, so that the folders and the language a player gets are the
// platform's own tested rules (engine/platform/DataDir.h), whichever front end runs.
#pragma once

#include <string>

#include "app/morvaneth/Options.h"
#include "engine/core/World.h"
#include "engine/platform/DataDir.h"

namespace app {

// The project file: --project, else $MORVANETH_CONTENT/project.json, else the content folder
// the game was built with.
std::string projectFile(const Options& o, const engine::EnvLookup& env = engine::systemEnvironment());

// Sets the world up from the command line: the random seed (the headless world's is --seed,
// the desktop's varies from run to run unless --seed is given), the data folder (--data-dir,
// else the platform's rules), the language (--lang, else the locale's), the headless flag; makes
// the data folder and, with --fresh-data, removes the saves and settings of earlier runs.
// `env` is where environment variables come from (tests give their own). False with the reason
// when the data folder cannot be made.
bool setupWorld(engine::World& w, const Options& o, bool headless, std::string& error,
                const engine::EnvLookup& env = engine::systemEnvironment());

// Where --scene N starts the desktop game: a level is entered as a player enters it, from the
// main menu (first) through its level choice (level); any other scene is built as it is (level
// -1). The headless runner builds the scene given at once.
struct DesktopStart {
    int first = 0;
    int level = -1;
};
DesktopStart desktopStart(const engine::World& w, const Options& o);

// Enters `level` through the main menu's level choice once the menu has run a frame and its
// privacy notice is accepted; true once asked (then the game's own flow loads it).
bool chooseLevel(engine::World& w, int level);

// Removes the save files and the desktop settings of earlier runs from a data folder, with
// the temporary files an interrupted write leaves; nothing else.
void removeSaves(const std::string& dataDir);

}  // namespace app
