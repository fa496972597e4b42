// MenuGlav: the game-flow controller on the persistent object "All MENU". It owns the canvases
// below "All MENU", applies the global time scale and the pause every frame, and moves the
// player between the main menu (scene 0) and the level scenes: new game, continue, level
// choice, restart, next level, back to the menu, game end and quit. It also carries the
// operations of the level-choice and difficulty panels and of the in-game panels (help, ghost
// tutorial and shop, compass tutorial).
//
// Lifetime: created in the main-menu scene, kept across scene loads (DontDestroyMenu). Every
// wait is a delayed call in game time (which is why each flow that schedules one first sets
// `_timing` = 1), except the information panel and the level choice, which wait in real time.
#pragma once

#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Canvas;
class Text;
class CharacterController;
}  // namespace engine

namespace game {

class SaveLoad;
class Leng_select;
class FPSCharControlerPlayer;
class CameraFPS;
class JoystikMenu;
class Fading;
class ALLAudio;
class LevelDifficul;

class MenuGlav : public engine::Component {
public:
    // The additional large level, offered from the main menu: never entered as the next level,
    // so the story's levels end before it.
    static constexpr int kAdditionalLevel = 5;

    // ---- designer fields and state, in declaration order ----
    float _timing = 1;          // time scale applied every frame: 1 running, 0 paused
    bool m_isPause = false;     // paused, or a panel holds the game paused
    bool m_adsPause = false;    // no effect
    engine::Ref<engine::SceneObject> _player;         // tag "Player"
    engine::Ref<FPSCharControlerPlayer> _fpschar;     // on the player
    engine::Ref<CameraFPS> _camfps;                   // on the player or below him
    engine::Ref<engine::CharacterController> _plCharConntrl;  // the player's movement collider
    engine::Ref<engine::Canvas> _qTextConvas;         // "All MENU/QEST_TEXT"
    engine::Ref<engine::Canvas> _gameOverConvas;      // "All MENU/GAME_OVER"
    engine::Ref<engine::Canvas> _gameEndConvas;       // "All MENU/GAME_END"
    engine::Ref<engine::Canvas> _pauseCanvas;         // "All MENU/PAUSE_Convas"
    engine::Ref<engine::Canvas> _helpconvas;          // "All MENU/HELPconvas"
    engine::Ref<engine::Canvas> _fadeConvas;          // "All MENU/FADE_CONVAS"
    engine::Ref<engine::Canvas> _zadanieCanvas;       // "All MENU/ZADANIE_Canvas": the story
    engine::Ref<engine::Canvas> _helthConvas;         // "All MENU/Helth": crystal display
    engine::Ref<engine::Canvas> _infoCanvas;          // "All MENU/INFoCanvas"
    engine::Ref<engine::Canvas> _JoystConvas;         // "All MENU/JOYSTICK_can": touch controls
    engine::Ref<engine::Canvas> _startMenuConvas;     // "All MENU/START_MENU": main menu
    engine::Ref<engine::Canvas> _textHelpConvas;      // "All MENU/TextHelpConvas"
    engine::Ref<engine::Canvas> _privasiCanvas;       // "All MENU/Privacy_Policy_Canvas"
    engine::Ref<engine::Canvas> _chouseLevelCanvas;   // "ChousLevelCanvas": level choice
    engine::Ref<engine::SceneObject> _startNewGamePanel;  // new-game warning
    engine::Ref<SaveLoad> _saveLo;                    // on "INVENTAR"
    engine::Ref<Leng_select> _langsel;                // not used here
    engine::Ref<Fading> _faiding;                     // on "FadeImag"
    int _scene = 0;                                   // active scene index, every frame
    int _scenNamber = 0;                              // same, every frame
    engine::Ref<ALLAudio> _alladio;                   // below "MUSIK_LEVEL"
    engine::AudioMixerRef _mastmixer;                 // setting: "Master"
    bool _androiOff = false;    // keyboard mode instead of touch mode; cleared at creation
    bool _cursorOff = false;    // keyboard mode: hide the pointer while playing; cleared at creation
    engine::Ref<JoystikMenu> _joymenu;                // on this object or "All MENU/JOYSTICK_can"
    bool globalPause = false;   // copy of AllScore.Pause, for inspection
    int testDifficult = 0;      // copy of AllScore.DifficultLevel, for inspection
    engine::Ref<engine::SceneObject> _informPanel;    // "All MENU/TextHelpConvas/InformPanel"
    engine::Ref<engine::SceneObject> _dopLevelPanel;  // additional-level panel
    engine::Ref<engine::SceneObject> _LevelChangPanel;  // in-level difficulty change
    engine::Ref<engine::SceneObject> _ghostpanelShop;   // "Ghost_Panel_Shop"
    engine::Ref<engine::SceneObject> _ghostTutorPanle;  // "GhostTutorialPanel"
    engine::Ref<engine::SceneObject> _kompasTutorialPanal;  // "KmpasTutorialPanel"
    engine::Ref<engine::Text> _textgameEnd;           // not used here
    engine::Ref<engine::SceneObject> _LevelNow;       // level banner with a child text
    int _aLLlevelInfo = 5;      // setting: levels shown in the banner (at most 6)
    bool _TestSelectScene = false;  // setting for testing: new game at _namberSceneTest
    int _namberSceneTest = 1;
    engine::Ref<LevelDifficul> _levelDifficul;

    // ---- pause ----
    void PauseoOnOff();   // the pause button
    void MPouse();        // Escape; pauses or resumes by m_isPause, with the pause canvas
    void ADSMPouse();     // the same without the pause canvas (a quiet pause under a panel)
    void PauseoAdsOn();
    void PauseoAdsOff();

    // ---- game over, restart, menu ----
    void MGameOver();
    void MRestGame();
    void MRestartLevel();
    void OffsetClear();   // throws away a carried object
    void BackMainMenu();

    // ---- new game and continue ----
    void StartNewGamePredupej();
    void CloseStartNewGamePanel();
    void StartNEWGame();
    void NewGameStartSc();
    void ContinNewGame();
    void ContGm();
    void LoadGame();
    void LoadGemeScen();

    // ---- level end, quit ----
    void NextLevel();
    void GameEnd();
    // The game-end canvas's way on: the ending scene (the first scene after the build list),
    // or the main menu when the project has none.
    void OpenEnding();
    void ExitGame();

    // ---- help and the in-game panels ----
    void HelpMenus();
    void Backmenu();
    void CloseHelpMenu();
    void GhostTutOpen();
    void GhostTutClose();
    void GhostPanlShop();
    void GhostPanlShopOff();
    void KompasTutorialPanelOff();
    void KompasButton();
    void GetLifeAptechkaOfMenu();

    // ---- level choice, difficulty, additional level ----
    void OpenChouseLevelPanel();
    void ChouseLevel(int lev);
    void ChouseLevelConvasOff();
    void EsyLeveldef();
    void HardLeveldef();
    void DopLevelsaveDownload();
    void DopLevelNewGame();
    void DopProdolj();
    void FinishBigLevel();

    // ---- sound, fades, player control, privacy, messages ----
    void MusicMix(float MuVol);
    void SFXMix(float sfxVol);
    void FadeDarkOn();
    void FadeDarkOff();
    void PLkmContrOFF();
    void PLkmContrOn();
    void PrivasiLink();
    void PrivasiOk();
    // Shows text `TextId` on the information panel for the whole seconds of closeTime (real time).
    void ShowInformPanel(int TextId, float closeTime);
    int LevelSceneBindex();
    // The per-level entries a full reset clears: the counts are indexed by scene (level n at
    // entry n), so entries 0 through the last level, one more than the number of levels.
    int levelEntries() const { return _aLLlevelInfo + 1; }
    // A level scene: one of the build list after the menu (an ending lies outside it).
    bool levelScene(int scene) const;

    // Scheduled by name (delayed calls), hence public.
    void AllConvasFalse();
    void OffTextLevel();
    void BackMenuOpen();
    void GameEndFin();

    // ---- callbacks ----
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void onApplicationPause(bool paused) override;

    // The touch-control canvas shown in touch mode, hidden in keyboard mode.
    void JoyConvas();

    // The privacy-policy address opened by PrivasiLink (the project's "privacyPolicyUrl").
    std::string privacyAddress() const;

private:
    // The touch controls off, both mixer groups silent, the cursor shown, the game paused.
    void quietPause();
    void FindPlayer();
    void CursorOff();
    // The entry steps every way into a level runs once the load is asked for.
    void enterLevel(int bannerLevel, bool setTimingInStep3, bool joystickInStep5);
    void showBanner(int level);
    // A level whose every detail was delivered is entered afresh (continue or level choice
    // after the game end): its delivered count and saved mark are cleared.
    void replayIfFinished(int level);
    void setCursorVisible(bool visible);
    void dangerMusicOff();
    engine::Routine informPanelRoutine(std::string text, int waitSeconds);
    // Tells the player that a damaged save was replaced by its backup, when it was.
    void noticeRestoredSave();
    engine::Routine chouseLevelRoutine(int lev);
};

}  // namespace game
