// The game flow's in-game panels: help and settings, the ghost tutorial and shop, the compass
// tutorial and button, and the first-aid panel.
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "game/Links.h"
#include "game/interaction/ActivHand.h"
#include "game/interaction/Kompas.h"
#include "game/menu/MenuGlav.h"
#include "game/state/SaveLoad.h"

namespace game {

namespace {
// An empty reference makes this a no-op, so callers pass their canvases without a null check.
void enableCanvas(const engine::Ref<engine::Canvas>& c, bool on) {
    if (engine::Canvas* canvas = c.get()) canvas->setEnabled(on);
}
}  // namespace

void MenuGlav::HelpMenus() { enableCanvas(_helpconvas, true); }

// Hides both canvases whichever of them is showing. It neither saves nor touches m_isPause, unlike
// the methods that close the help menu or the compass tutorial.
void MenuGlav::Backmenu() {
    enableCanvas(_pauseCanvas, false);
    enableCanvas(_helpconvas, false);
}

void MenuGlav::CloseHelpMenu() {
    enableCanvas(_helpconvas, false);
    if (SaveLoad* s = _saveLo.get()) s->SaveMenu();
}

void MenuGlav::GhostTutOpen() {
    if (engine::SceneObject* p = _ghostTutorPanle.get(); p && !p->activeSelf()) p->setActive(true);
}

void MenuGlav::GhostTutClose() {
    if (engine::SceneObject* p = _ghostTutorPanle.get(); p && p->activeSelf()) p->setActive(false);
}

// ADSMPouse() takes no argument, so m_isPause gets its new value before the call; the closing
// methods keep the same order.
void MenuGlav::GhostPanlShop() {
    m_isPause = true;
    ADSMPouse();
    if (engine::SceneObject* p = _ghostpanelShop.get()) p->setActive(true);
    // The hand button's interaction hint goes off while the shop is open.
    ActivHand::_BoolHActive = false;
}

void MenuGlav::GhostPanlShopOff() {
    engine::Canvas* pause = _pauseCanvas.get();
    // The shop can lie over an open pause menu. If the pause canvas is enabled, m_isPause stays as
    // it is and the game remains paused after the shop closes; otherwise the pause ends with the
    // shop.
    const bool pauseShown = pause && pause->enabled();
    if (engine::SceneObject* p = _ghostpanelShop.get()) p->setActive(false);
    if (!pauseShown) {
        m_isPause = false;
        ADSMPouse();
    }
}

void MenuGlav::KompasTutorialPanelOff() {
    if (engine::SceneObject* p = _kompasTutorialPanal.get()) p->setActive(false);
    m_isPause = false;
    ADSMPouse();
}

// The compass is looked up on every press, so no reference is kept; without one the press does
// nothing.
void MenuGlav::KompasButton() {
    if (Kompas* k = links::objectOfType<Kompas>(*this, "Kompas")) k->KompasOn();
}

void MenuGlav::GetLifeAptechkaOfMenu() {
    if (engine::SceneObject* p = links::findPath(*this, "All MENU/TextHelpConvas/Panel_Apteka")) p->setActive(false);
}

}  // namespace game
