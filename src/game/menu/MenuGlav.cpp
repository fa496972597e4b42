// The game flow: start-up, the frame, pause, sound, fades, player control, new game,
// continue, restart, game over, back to the menu, next level, game end, quit, privacy and the
// information panel. Level choice and difficulty are in MenuGlavLevels.cpp, the in-game panels
// in MenuGlavPanels.cpp.
#include "game/menu/MenuGlav.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/Links.h"
#include "game/interaction/DragDropKey.h"
#include "game/interaction/Kompas.h"
#include "game/menu/ALLAudio.h"
#include "game/menu/Fading.h"
#include "game/menu/LevelDifficul.h"
#include "game/player/CameraFPS.h"
#include "game/player/FPSCharControlerPlayer.h"
#include "game/state/AllScore.h"
#include "game/state/SaveLoad.h"
#include "game/ui/JoystikMenu.h"
#include "game/ui/Leng_select.h"
#include "game/ui/SaveNotices.h"

namespace game {

namespace {

void enableCanvas(const engine::Ref<engine::Canvas>& c, bool on) {
    if (engine::Canvas* canvas = c.get()) canvas->setEnabled(on);
}

void activate(const engine::Ref<engine::SceneObject>& o, bool on) {
    if (engine::SceneObject* obj = o.get()) obj->setActive(on);
}

// Per-scene flags and counts have one entry per scene the game keeps (6); a build list with
// more scenes must not write past them.
void markSaved(int scene) {
    if (AllScore::_saveOnLevel && scene >= 0 && size_t(scene) < AllScore::_saveOnLevel->size())
        (*AllScore::_saveOnLevel)[size_t(scene)] = true;
    else
        engine::logWarning("scene ", scene, " has no saved-level flag");
}

}  // namespace

// ---- creation, start-up, the frame ----

void MenuGlav::onCreate() {
    // Touch mode is the game's mode; the desktop may set keyboard mode again before start.
    _androiOff = false;
    _cursorOff = false;
}

void MenuGlav::onStart() {
    engine::World& w = world();
    _qTextConvas = links::componentAt<engine::Canvas>(*this, "All MENU/QEST_TEXT");
    _gameOverConvas = links::componentAt<engine::Canvas>(*this, "All MENU/GAME_OVER");
    _gameEndConvas = links::componentAt<engine::Canvas>(*this, "All MENU/GAME_END");
    _pauseCanvas = links::componentAt<engine::Canvas>(*this, "All MENU/PAUSE_Convas");
    _helpconvas = links::componentAt<engine::Canvas>(*this, "All MENU/HELPconvas");
    _fadeConvas = links::componentAt<engine::Canvas>(*this, "All MENU/FADE_CONVAS");
    _zadanieCanvas = links::componentAt<engine::Canvas>(*this, "All MENU/ZADANIE_Canvas");
    _helthConvas = links::componentAt<engine::Canvas>(*this, "All MENU/Helth");
    _infoCanvas = links::componentAt<engine::Canvas>(*this, "All MENU/INFoCanvas");
    _JoystConvas = links::componentAt<engine::Canvas>(*this, "All MENU/JOYSTICK_can");
    _startMenuConvas = links::componentAt<engine::Canvas>(*this, "All MENU/START_MENU");
    _textHelpConvas = links::componentAt<engine::Canvas>(*this, "All MENU/TextHelpConvas");
    _privasiCanvas = links::componentAt<engine::Canvas>(*this, "All MENU/Privacy_Policy_Canvas");
    _chouseLevelCanvas = links::componentAt<engine::Canvas>(*this, "ChousLevelCanvas");
    _informPanel = links::findPath(*this, "All MENU/TextHelpConvas/InformPanel");
    _ghostTutorPanle = links::findPath(*this, "GhostTutorialPanel");
    _kompasTutorialPanal = links::findPath(*this, "KmpasTutorialPanel");
    _startNewGamePanel = links::findPath(*this, "All MENU/UP_Convas/Start_NewGame_Panel");
    _ghostpanelShop = links::findPath(*this, "Ghost_Panel_Shop");
    if (!_dopLevelPanel) _dopLevelPanel = links::findPath(*this, "All MENU/START_MENU/Dop_LEVEL_INFO_Panel");
    if (!_LevelChangPanel) _LevelChangPanel = links::findPath(*this, "All MENU/ChangLevDefikal/LevelChang_Panel");
    if (engine::SceneObject* m = links::findPath(*this, "MUSIK_LEVEL")) _alladio = m->getComponentInChildren<ALLAudio>(true);
    _saveLo = links::componentAt<SaveLoad>(*this, "INVENTAR");
    _faiding = links::componentAt<Fading>(*this, "FadeImag");
    _player = w.findWithTag("Player");
    if (engine::SceneObject* p = _player.get()) {
        _fpschar = p->getComponent<FPSCharControlerPlayer>();
        _camfps = p->getComponentInChildren<CameraFPS>(true);
        _plCharConntrl = p->getComponent<engine::CharacterController>();
    }
    _levelDifficul = w.findObjectOfType<LevelDifficul>();
    // The touch buttons' component sits on this object or on the touch-control canvas below it.
    _joymenu = getComponent<JoystikMenu>();
    if (!_joymenu) _joymenu = links::componentAt<JoystikMenu>(*this, "All MENU/JOYSTICK_can");

    for (auto* panel : {&_informPanel, &_ghostTutorPanle, &_kompasTutorialPanal, &_dopLevelPanel, &_LevelChangPanel,
                        &_startNewGamePanel, &_ghostpanelShop})
        activate(*panel, false);

    if (_androiOff && _cursorOff) setCursorVisible(false);

    activate(_LevelNow, false);
    if (!_androiOff) enableCanvas(_JoystConvas, true);

    if (SaveLoad* s = _saveLo.get()) {
        s->LoadParametr();
        s->LoadMenu();
    }
    noticeRestoredSave();
    // One sensitivity setting for both input modes, as the player last chose it (the look
    // scales it for the mouse): the slider shows it from 0 to 1, a half by default.
    if (engine::Slider* s = links::componentAt<engine::Slider>(*this, "SliderMouse")) {
        s->maxValue = 1;
        const float saved = AllScore::_moseSpeed;
        s->value = saved > 0 && saved <= 1 ? saved : 0.5f;
    }
    enableCanvas(_privasiCanvas, !AllScore::PrivasilinkOk);

    if (LevelDifficul* d = _levelDifficul.get()) d->DificalList();
    if (SaveLoad* s = _saveLo.get()) s->SaveMenu();

    if (w.activeScene() != 0) {
        enableCanvas(_helthConvas, true);
        enableCanvas(_qTextConvas, true);
        if (_androiOff && _cursorOff) setCursorVisible(false);
    } else {
        AllConvasFalse();
        enableCanvas(_startMenuConvas, true);
        setCursorVisible(true);
        PLkmContrOFF();
    }
    // Shown in touch mode; in keyboard mode hidden, also in a level entered directly, whose
    // touch controls are built shown.
    JoyConvas();

    if (LevelDifficul* d = _levelDifficul.get()) {
        d->DificalList();
        d->DifficulSell();
    }
    _TestSelectScene = false;
}

void MenuGlav::onUpdate() {
    engine::World& w = world();
    testDifficult = AllScore::DifficultLevel;
    _scene = w.activeScene();
    _scenNamber = w.activeScene();
    globalPause = AllScore::Pause;
    engine::Input& in = engine::input(w);
    // An ending has its own end panel; the pause menu, whose buttons lead back into a level,
    // is not offered there.
    const bool ending = w.activeScene() >= w.sceneCount();
    if (in.getKeyDown(engine::Key::Escape) && !ending) {
        m_isPause = !m_isPause;
        MPouse();
    }
    w.time().timeScale = _timing;
    SFXMix(_timing != 0 ? 0.0f : -80.0f);
    in.cursorLocked = !in.cursorVisible;
}

void MenuGlav::onApplicationPause(bool paused) {
    if (!paused) return;
    if (levelScene(world().activeScene()) && AllScore::CurentPlayerHelth > 0) {
        if (SaveLoad* s = _saveLo.get()) {
            s->SaveParametr();
            s->SaveMenu();
        }
    }
}

// ---- pause ----

void MenuGlav::MPouse() {
    if (!m_isPause) {
        MusicMix(0);
        _timing = 1;
        AllScore::Pause = false;
        SFXMix(0);
        enableCanvas(_pauseCanvas, false);
        CursorOff();
        PLkmContrOn();
    } else {
        PLkmContrOFF();
        MusicMix(-80);
        SFXMix(-80);
        enableCanvas(_pauseCanvas, true);
        setCursorVisible(true);
        AllScore::Pause = true;
        _timing = 0;
    }
}

void MenuGlav::ADSMPouse() {
    if (!m_isPause) {
        MusicMix(0);
        _timing = 1;
        AllScore::Pause = false;
        SFXMix(0);
        CursorOff();
        PLkmContrOn();
    } else {
        quietPause();
    }
}

void MenuGlav::PauseoOnOff() {
    m_isPause = !m_isPause;
    if (AllScore::_pauseButton) {
        if (engine::SceneObject* b = links::findPath(*this, "PausePuttom"))
            if (auto* a = b->getComponent<engine::Animator>()) a->SetBool("button_on", false);
        AllScore::_pauseButton = false;
    }
    MPouse();
}

void MenuGlav::PauseoAdsOn() {
    m_isPause = true;
    ADSMPouse();
}

void MenuGlav::PauseoAdsOff() {
    m_isPause = false;
    ADSMPouse();
}

// ---- sound, fades, pointer, player control ----

void MenuGlav::MusicMix(float MuVol) {
    if (engine::AudioMixer* m = _mastmixer.get(world())) m->SetFloat("MusikVol", MuVol);
}

void MenuGlav::SFXMix(float sfxVol) {
    if (engine::AudioMixer* m = _mastmixer.get(world())) m->SetFloat("SoundEffectVoll", sfxVol);
}

void MenuGlav::FadeDarkOn() {
    enableCanvas(_fadeConvas, true);
    if (Fading* f = _faiding.get()) f->FOn();
}

void MenuGlav::FadeDarkOff() {
    if (Fading* f = _faiding.get()) f->Foff();
}

void MenuGlav::setCursorVisible(bool visible) { engine::input(world()).cursorVisible = visible; }

void MenuGlav::CursorOff() {
    if (_androiOff && _cursorOff) setCursorVisible(false);
}

void MenuGlav::JoyConvas() { enableCanvas(_JoystConvas, !_androiOff); }

void MenuGlav::PLkmContrOFF() {
    if (CameraFPS* c = _camfps.get()) c->setEnabled(false);
    if (engine::CharacterController* c = _plCharConntrl.get()) c->setEnabled(false);
    if (FPSCharControlerPlayer* c = _fpschar.get()) c->setEnabled(false);
}

void MenuGlav::PLkmContrOn() {
    if (CameraFPS* c = _camfps.get()) c->setEnabled(true);
    if (FPSCharControlerPlayer* c = _fpschar.get()) c->setEnabled(true);
    if (engine::CharacterController* c = _plCharConntrl.get()) c->setEnabled(true);
}

void MenuGlav::FindPlayer() {
    _player = world().findWithTag("Player");
    if (engine::SceneObject* p = _player.get()) _fpschar = p->getComponent<FPSCharControlerPlayer>();
}

void MenuGlav::dangerMusicOff() {
    if (ALLAudio* a = _alladio.get()) {
        a->audioDangeros = false;
        a->DengClip();
    }
}

// ---- canvases and the level banner ----

void MenuGlav::AllConvasFalse() {
    for (auto* c : {&_pauseCanvas, &_helpconvas, &_qTextConvas, &_helthConvas, &_infoCanvas, &_zadanieCanvas,
                    &_startMenuConvas, &_JoystConvas, &_gameEndConvas, &_gameOverConvas})
        enableCanvas(*c, false);
    activate(_dopLevelPanel, false);
    enableCanvas(_chouseLevelCanvas, false);
    m_isPause = false;
}

void MenuGlav::showBanner(int level) {
    engine::SceneObject* banner = _LevelNow.get();
    if (!banner) return;
    banner->setActive(true);
    if (auto* t = banner->getComponentInChildren<engine::Text>(true))
        t->text = "LEVEL - " + std::to_string(level) + " / " + std::to_string(_aLLlevelInfo);
    invoke("OffTextLevel", 1);
}

void MenuGlav::OffTextLevel() { activate(_LevelNow, false); }

void MenuGlav::enterLevel(int bannerLevel, bool setTimingInStep3, bool joystickInStep5) {
    showBanner(bannerLevel);
    if (JoystikMenu* j = _joymenu.get()) j->LightOn();
    SFXMix(0);
    if (setTimingInStep3) _timing = 1;
    JoyConvas();
    if (Kompas* k = world().findObjectOfType<Kompas>()) k->UpInfo();
    enableCanvas(_zadanieCanvas, false);
    enableCanvas(_startMenuConvas, false);
    enableCanvas(_qTextConvas, true);
    enableCanvas(_helthConvas, true);
    if (joystickInStep5) enableCanvas(_JoystConvas, true);
    CursorOff();
    PLkmContrOn();
    if (!_fpschar) FindPlayer();
    if (FPSCharControlerPlayer* c = _fpschar.get()) c->UpPlayer();
}

// ---- new game ----

void MenuGlav::StartNewGamePredupej() {
    bool anySaved = false;
    if (AllScore::_saveOnLevel)
        for (bool b : *AllScore::_saveOnLevel) anySaved = anySaved || b;
    if (anySaved) {
        engine::logInfo("ЕСТЬ СОХРАНЕНИЕ");
        activate(_startNewGamePanel, true);
    } else {
        StartNEWGame();
    }
}

void MenuGlav::CloseStartNewGamePanel() { activate(_startNewGamePanel, false); }

void MenuGlav::StartNEWGame() {
    activate(_startNewGamePanel, false);
    _timing = 1;
    FadeDarkOn();
    AllScore::AllResset(levelEntries());
    invoke("NewGameStartSc", 2);
}

void MenuGlav::NewGameStartSc() {
    FadeDarkOff();
    enableCanvas(_zadanieCanvas, true);
}

void MenuGlav::ContinNewGame() {
    FadeDarkOn();
    invoke("AllConvasFalse", 1);
    invoke("ContGm", 2);
}

void MenuGlav::ContGm() {
    if (_TestSelectScene) {
        AllScore::_LevelIndex = _namberSceneTest;
        world().loadScene(_namberSceneTest);
    } else {
        world().loadScene(1);
    }
    enterLevel(1, true, false);
}

// ---- continue ----

void MenuGlav::LoadGame() {
    SFXMix(0);
    if (AllScore::_LevelIndex == 0) return;
    _timing = 1;
    SFXMix(0);
    FadeDarkOn();
    invoke("LoadGemeScen", 2);
    invoke("AllConvasFalse", 1);
}

void MenuGlav::LoadGemeScen() {
    _timing = 1;
    if (SaveLoad* s = _saveLo.get()) s->LoadParametr();
    noticeRestoredSave();
    const int n = AllScore::_LevelIndex;
    // The file read refused its level (outside the build list, logged) or holds none: there is
    // nothing to continue, and the player stays in a working main menu.
    if (n <= 0 || n >= world().sceneCount()) {
        engine::logWarning("continue: no level to continue from (", n, "); the main menu stays");
        AllConvasFalse();
        enableCanvas(_startMenuConvas, true);
        setCursorVisible(true);
        FadeDarkOff();
        return;
    }
    if (AllScore::_PlayerDiedAll) {
        AllScore::AllResset(levelEntries());
        AllScore::_LevelIndex = n;
    }
    replayIfFinished(n);
    world().loadScene(n);
    enterLevel(n, false, false);
}

void MenuGlav::replayIfFinished(int level) {
    const auto& got = AllScore::_leveldetaleGet;
    const auto& need = AllScore::_levelDatalNeed;
    if (level <= 0 || !got || !need || size_t(level) >= got->size() || size_t(level) >= need->size()) return;
    const int needed = (*need)[size_t(level)];
    if (needed <= 0 || (*got)[size_t(level)] < needed) return;
    // Every detail of it was delivered (the game ended there): entered again, the level is
    // played afresh instead of being completed again at once.
    (*got)[size_t(level)] = 0;
    if (AllScore::_saveOnLevel && size_t(level) < AllScore::_saveOnLevel->size())
        (*AllScore::_saveOnLevel)[size_t(level)] = false;
}

// ---- restart, game over, back to the menu ----

void MenuGlav::MRestGame() {
    _timing = 1;
    FadeDarkOn();
    invoke("MRestartLevel", 2);
    invoke("AllConvasFalse", 1);
}

void MenuGlav::MRestartLevel() {
    stopRoutines();
    const int n = _scenNamber;
    OffsetClear();
    AllScore::LevelSaveResset(n);
    world().loadScene(n);
    enterLevel(n, false, true);
}

void MenuGlav::OffsetClear() {
    if (engine::SceneObject* holder = world().find("KeyObg_offset")) {
        const auto children = holder->transform().children();
        for (engine::SceneObject* c : children) world().destroy(*c);
    }
    // The inventory lives on the player, not on "INVENTAR".
    if (DragDropKey* d = world().findObjectOfType<DragDropKey>()) d->DellObg();
}

void MenuGlav::MGameOver() {
    FadeDarkOff();
    MusicMix(-80);
    SFXMix(-80);
    AllConvasFalse();
    PLkmContrOFF();
    enableCanvas(_gameOverConvas, true);
    setCursorVisible(true);
    dangerMusicOff();
}

void MenuGlav::BackMainMenu() {
    const int n = world().activeScene();
    // Only a level is marked and saved on the way out: asked for in the main menu (its pause
    // menu, the level choice opened there) or an ending there is no level, and naming such a
    // scene as the one to continue would lose the player's progress.
    if (levelScene(n)) {
        markSaved(n);
        AllScore::_LevelIndex = n;
        if (AllScore::CurentPlayerHelth > 0)
            if (SaveLoad* s = _saveLo.get()) s->SaveParametr();
    }
    OffsetClear();
    _timing = 1;
    PLkmContrOFF();
    SFXMix(-80);
    dangerMusicOff();
    activate(_LevelChangPanel, false);
    FadeDarkOn();
    invoke("BackMenuOpen", 1);
}

void MenuGlav::BackMenuOpen() {
    world().loadScene(0);
    AllConvasFalse();
    enableCanvas(_startMenuConvas, true);
    setCursorVisible(true);
    FadeDarkOff();
}

// ---- next level, game end, quit ----

void MenuGlav::NextLevel() {
    const int n = world().activeScene();
    const int count = world().sceneCount();
    // The levels are the scenes 1 to _aLLlevelInfo of the build list. The story's last level
    // leads to the game end: the additional level is entered from its own panel only, and an
    // ending is reached from the game-end canvas, never as a level.
    const int lastLevel = std::min({_aLLlevelInfo, count - 1, kAdditionalLevel - 1});
    if (n < count) {
        markSaved(n);
        if (!_fpschar) FindPlayer();
        if (FPSCharControlerPlayer* c = _fpschar.get()) c->_flip = true;
        AllScore::_LevelIndex = n;
        if (SaveLoad* s = _saveLo.get()) s->SaveParametr();
        if (n + 1 <= lastLevel) {
            world().loadScene(n + 1);
            AllScore::LevelResset();
            showBanner(n + 1);
            return;
        }
    }
    GameEnd();
}

void MenuGlav::GameEnd() {
    FadeDarkOff();
    invoke("GameEndFin", 1);
    enableCanvas(_gameEndConvas, true);
}

void MenuGlav::GameEndFin() { quietPause(); }

void MenuGlav::OpenEnding() {
    engine::World& w = world();
    const int ending = w.sceneCount();
    if (ending >= w.allSceneCount()) {
        FinishBigLevel();
        return;
    }
    // The game stood frozen behind the game-end canvas: it runs again, silent of danger, and
    // the player watches the ending without control (its own panel leads to the menu).
    stopRoutines();
    _timing = 1;
    m_isPause = false;
    AllScore::Pause = false;
    AllConvasFalse();
    PLkmContrOFF();
    dangerMusicOff();
    MusicMix(0);
    SFXMix(0);
    // Nothing of the player's interface (slots, crosshair, pointers) over the ending.
    enableCanvas(links::componentAt<engine::Canvas>(*this, "All MENU/ItemsUi"), false);
    w.loadScene(ending);
    setCursorVisible(true);
    FadeDarkOff();
}

bool MenuGlav::levelScene(int scene) const { return scene > 0 && scene < world().sceneCount(); }

void MenuGlav::quietPause() {
    PLkmContrOFF();
    MusicMix(-80);
    SFXMix(-80);
    setCursorVisible(true);
    AllScore::Pause = true;
    _timing = 0;
}

void MenuGlav::ExitGame() {
    SaveLoad* s = _saveLo.get();
    const int index = world().activeScene();
    if (levelScene(index) && AllScore::CurentPlayerHelth > 0) {
        markSaved(index);
        AllScore::_levelSaveOK = true;
        if (s) {
            s->SaveParametr();
            s->SaveMenu();
        }
        engine::logInfo("СОХРАНЕНИЕ И ВЫХОД");
        engine::platform(world()).quit();
    }
    engine::logInfo("ВЫХОД");
    if (s) s->SaveMenu();
    engine::platform(world()).quit();
}

// ---- privacy, messages ----

std::string MenuGlav::privacyAddress() const {
    const engine::Value* v = world().project().setting("privacyPolicyUrl");
    return v && v->isString() ? v->string() : std::string();
}

void MenuGlav::PrivasiLink() {
    const std::string url = privacyAddress();
    if (url.empty()) {
        engine::logWarning("no privacy-policy address: the project setting 'privacyPolicyUrl' is missing");
        return;
    }
    engine::platform(world()).openUrl(url);
}

void MenuGlav::PrivasiOk() {
    AllScore::PrivasilinkOk = true;
    enableCanvas(_privasiCanvas, false);
    if (SaveLoad* s = _saveLo.get()) s->SaveMenu();
}

void MenuGlav::ShowInformPanel(int TextId, float closeTime) {
    // Whole seconds only: 3.5 waits 3 s, 0.9 does not wait.
    const int wait = closeTime > 0 ? int(std::floor(closeTime)) : 0;
    startRoutine("ShowInformPanel", informPanelRoutine(Leng_select::text(TextId), wait));
}

void MenuGlav::noticeRestoredSave() {
    SaveLoad* s = _saveLo.get();
    if (!s || (!s->restoredFromBackup() && !s->menuRestoredFromBackup())) return;
    startRoutine("ShowInformPanel", informPanelRoutine(std::string(saveRestoredNotice(Leng_select::_langSelekt)), 5));
}

engine::Routine MenuGlav::informPanelRoutine(std::string text, int waitSeconds) {
    if (engine::SceneObject* p = _informPanel.get()) {
        p->setActive(true);
        if (auto* t = p->getComponentInChildren<engine::Text>(true)) t->text = std::move(text);
    }
    co_await engine::realSeconds(float(waitSeconds));
    activate(_informPanel, false);
}

int MenuGlav::LevelSceneBindex() { return world().activeScene(); }

}  // namespace game
