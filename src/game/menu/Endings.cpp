#include "game/menu/Endings.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/menu/MenuGlav.h"
#include "game/player/FPSCharControlerPlayer.h"

namespace game {

void FinalTimeLine::onStart() {
    if (!m_MyEvent.empty()) m_MyEvent.invoke();
}

void FinalTimeLine::React() { m_MyEvent.invoke(); }

void StatFinMenu::onStart() {
    engine::World& w = world();
    // The player, kept from the last level, watches the ending from its spawn point.
    if (engine::SceneObject* spawn = w.find("SpaunPlayerPoint"))
        if (engine::SceneObject* player = w.findWithTag("Player")) {
            player->transform().setPosition(spawn->transform().position());
            player->transform().setRotation(spawn->transform().rotation());
            if (auto* c = player->getComponent<FPSCharControlerPlayer>()) c->StartYPos = c->EndYPos = spawn->transform().position().y;
        }
    engine::input(w).cursorVisible = true;
    if (engine::SceneObject* m = _endMenu.get()) m->setActive(true);
}

void FinelMenu::StepMenu() {
    if (engine::SceneObject* o = world().find("All MENU"))
        if (MenuGlav* menu = o->getComponent<MenuGlav>()) {
            // Loads scene 0 and brings the main menu back, as leaving the additional level does.
            menu->FinishBigLevel();
            return;
        }
    world().loadScene(0);
}

}  // namespace game
