// The game flow's level choice, in-level difficulty change and additional level (scene 5).
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/Links.h"
#include "game/menu/ALLAudio.h"
#include "game/menu/ChouseLevelDetalInfo.h"
#include "game/menu/LevelDifficul.h"
#include "game/menu/MenuGlav.h"
#include "game/player/FPSCharControlerPlayer.h"
#include "game/ui/JoystikMenu.h"
#include "game/state/AllScore.h"
#include "game/state/SaveLoad.h"

namespace game {

namespace {
void enableCanvas(const engine::Ref<engine::Canvas>& c, bool on) {
    if (engine::Canvas* canvas = c.get()) canvas->setEnabled(on);
}
}  // namespace

void MenuGlav::OpenChouseLevelPanel() {
    SFXMix(0);
    AllConvasFalse();
    enableCanvas(_chouseLevelCanvas, true);
    if (auto* panel = world().findObjectOfType<ChouseLevelDetalInfo>()) panel->UpTextDetal();
    if (auto* back = links::componentAt<engine::Text>(*this, "BackToGame_Text")) back->setEnabled(world().activeScene() != 0);
}

void MenuGlav::ChouseLevel(int lev) {
    // A button naming a scene that is not a level would fade into a scene that never comes.
    if (!levelScene(lev)) {
        engine::logWarning("level choice: scene ", lev, " is not a level of the build list; the panel stays");
        return;
    }
    startRoutine("ChouseLevel", chouseLevelRoutine(lev));
}

engine::Routine MenuGlav::chouseLevelRoutine(int lev) {
    _timing = 1;
    FadeDarkOn();
    co_await engine::realSeconds(1);
    if (SaveLoad* s = _saveLo.get()) s->LoadParametr();
    if (AllScore::_PlayerDiedAll) {
        // After a game over the game starts again from the level it was lost in; the game over
        // has cleared that index, and then the chosen level is the one entered (never the
        // main menu with a level's controls over it).
        const int n = levelScene(AllScore::_LevelIndex) ? AllScore::_LevelIndex : lev;
        AllScore::AllResset(levelEntries());
        AllScore::_LevelIndex = n;
        world().loadScene(n);
    } else {
        replayIfFinished(lev);
        world().loadScene(lev);
    }
    AllConvasFalse();
    enterLevel(lev, false, false);
}

void MenuGlav::ChouseLevelConvasOff() {
    enableCanvas(_chouseLevelCanvas, false);
    PauseoOnOff();
    enableCanvas(_qTextConvas, true);
    enableCanvas(_helthConvas, true);
    enableCanvas(_JoystConvas, true);
}

void MenuGlav::EsyLeveldef() {
    _timing = 1;
    const int n = world().activeScene();
    if (LevelDifficul* d = _levelDifficul.get()) d->DifficulNow(1);
    world().loadScene(n);
    if (engine::SceneObject* p = _LevelChangPanel.get()) p->setActive(false);
}

void MenuGlav::HardLeveldef() {
    _timing = 1;
    const int n = world().activeScene();
    if (LevelDifficul* d = _levelDifficul.get()) d->DifficulNow(2);
    world().loadScene(n);
    if (engine::SceneObject* p = _LevelChangPanel.get()) p->setActive(false);
}

void MenuGlav::DopLevelsaveDownload() {
    if (!AllScore::_levelSaveOK) return;
    m_isPause = false;
    _timing = 1;
    AllScore::_levelSaveLoad = true;
    FadeDarkOn();
    invoke("DopProdolj", 2);
}

void MenuGlav::DopLevelNewGame() {
    m_isPause = false;
    _timing = 1;
    FadeDarkOn();
    AllScore::LevelResset();
    invoke("DopProdolj", 2);
}

void MenuGlav::DopProdolj() {
    if (!levelScene(kAdditionalLevel)) {
        engine::logWarning("additional level: the build list has no scene ", kAdditionalLevel, "; the main menu stays");
        FadeDarkOff();
        return;
    }
    world().loadScene(kAdditionalLevel);
    if (JoystikMenu* j = _joymenu.get()) j->LightOn();
    SFXMix(0);
    _timing = 1;
    JoyConvas();
    enableCanvas(_zadanieCanvas, false);
    enableCanvas(_startMenuConvas, false);
    enableCanvas(_qTextConvas, true);
    enableCanvas(_helthConvas, true);
    CursorOff();
    PLkmContrOn();
    if (FPSCharControlerPlayer* c = _fpschar.get()) c->UpPlayer();
}

void MenuGlav::FinishBigLevel() {
    stopRoutines();
    _timing = 1;
    AllConvasFalse();
    // Back from the ending, which hid the player's interface.
    enableCanvas(links::componentAt<engine::Canvas>(*this, "All MENU/ItemsUi"), true);
    PLkmContrOFF();
    SFXMix(-80);
    dangerMusicOff();
    world().loadScene(0);
    enableCanvas(_startMenuConvas, true);
    setCursorVisible(true);
    FadeDarkOff();
}

}  // namespace game
