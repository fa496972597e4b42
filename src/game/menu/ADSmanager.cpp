/*
 * Initialises advertising at start and grants one ghost crystal per call, then activates the timer
 * of every shop object found.
 */
#include "game/menu/ADSmanager.h"

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "game/Links.h"
#include "game/interaction/GhostShopTimer.h"
#include "game/menu/MenuGlav.h"
#include "game/state/AllScore.h"

namespace game {

void ADSmanager::onStart() { engine::platform(world()).advertising().initialize(); }

// The crystal and the timers do not depend on the menu; without one only the panel calls are
// skipped.
void ADSmanager::GhostShowRewardBasedVideo() {
    MenuGlav* menu = links::menu(*this);
    if (menu) menu->GhostPanlShopOff();
    AllScore::_ghostKristall += 1;
    for (GhostShopTimer* timer : world().findObjectsOfType<GhostShopTimer>()) timer->Timeractive();
    if (menu) menu->GhostPanlShopOff();
}

}  // namespace game
