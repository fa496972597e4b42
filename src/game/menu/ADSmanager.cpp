#include "game/menu/ADSmanager.h"

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "game/menu/ByName.h"
#include "game/menu/MenuGlav.h"
#include "game/state/AllScore.h"

namespace game {

void ADSmanager::onStart() { engine::platform(world()).advertising().initialize(); }

void ADSmanager::GhostShowRewardBasedVideo() {
    MenuGlav* menu = nullptr;
    if (engine::SceneObject* o = world().find("All MENU")) menu = o->getComponent<MenuGlav>();
    if (!menu) menu = world().findObjectOfType<MenuGlav>();
    if (menu) menu->GhostPanlShopOff();
    AllScore::_ghostKristall += 1;
    for (engine::Component* timer : componentsNamed(world(), "GhostShopTimer")) callOp(*timer, "Timeractive");
    if (menu) menu->GhostPanlShopOff();
}

}  // namespace game
