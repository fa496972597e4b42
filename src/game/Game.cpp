#include "game/Game.h"

#include "game/enemies/Enemies.h"
#include "game/events/Events.h"
#include "game/interaction/Interaction.h"
#include "game/level/Level.h"
#include "game/menu/Menu.h"
#include "game/player/Player.h"
#include "game/state/AllScore.h"
#include "game/ui/GameUi.h"

namespace game {

// Each subsystem folder registers its component types through one function, declared in the
// folder's main header.
void registerTypes(engine::Registry& r) {
    registerState(r);
    registerUi(r);
    registerEnemies(r);
    registerPlayer(r);
    registerInteraction(r);
    registerMenu(r);
    registerLevel(r);
    registerEvents(r);
}

}  // namespace game
