#include "game/Game.h"

#include "game/state/AllScore.h"

// Subsystem folders register their component types through one function each, declared in the
// folder's main header; a folder that is not there yet is skipped.
#if __has_include("game/menu/Menu.h")
#include "game/menu/Menu.h"
#define MORV_GAME_MENU 1
#endif
#if __has_include("game/level/Level.h")
#include "game/level/Level.h"
#define MORV_GAME_LEVEL 1
#endif
#if __has_include("game/ui/GameUi.h")
#include "game/ui/GameUi.h"
#define MORV_GAME_UI 1
#endif
#if __has_include("game/player/Player.h")
#include "game/player/Player.h"
#define MORV_GAME_PLAYER 1
#endif
#if __has_include("game/interaction/Interaction.h")
#include "game/interaction/Interaction.h"
#define MORV_GAME_INTERACTION 1
#endif

namespace game {

void registerTypes(engine::Registry& r) {
    registerState(r);
#ifdef MORV_GAME_UI
    registerUi(r);
#endif
#ifdef MORV_GAME_PLAYER
    registerPlayer(r);
#endif
#ifdef MORV_GAME_INTERACTION
    registerInteraction(r);
#endif
#ifdef MORV_GAME_MENU
    registerMenu(r);
#endif
#ifdef MORV_GAME_LEVEL
    registerLevel(r);
#endif
}

}  // namespace game
