/*
 * Fills the type registry by handing it to the subsystem folders one after another, and clears the
 * static state those subsystems leave behind.
 */
#include "game/Game.h"

#include "game/enemies/Enemies.h"
#include "game/events/Events.h"
#include "game/interaction/Interaction.h"
#include "game/level/Level.h"
#include "game/level/ZadanieEchLevelNewVar.h"
#include "game/looks/BrightnessCalibration.h"
#include "game/menu/DontDestroy.h"
#include "game/menu/Menu.h"
#include "game/player/Player.h"
#include "game/sound/Sound.h"
#include "game/state/AllScore.h"
#include "game/ui/DeathRecap.h"
#include "game/ui/GameUi.h"
#include "game/ui/Leng_select.h"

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
    registerSound(r);
    registerLooks(r);
}

// Class-level values outlive the world that set them, so a second start in the same process would
// otherwise begin with the previous run's data.
void resetRunState() {
    AllScore::initialize();
    Leng_select::_langSelekt = 0;
    Leng_select::_langQestTextInfo = nullptr;
    // Emptied together with the index and text reference above, so entries added during the
    // previous run do not carry over.
    Leng_select::onLanSelect.clear();
    DontDestroyMenu::_instansMenu.reset();
    DontDestroyPlayer::_instansPlayer.reset();
    DontDestroyInventory::_instansInventory.reset();
    DontDestrMusick::_instansMusick.reset();
    ZadanieEchLevelNewVar::_getDetal = 0;
    DeathRecap::last = {};
}

}  // namespace game
