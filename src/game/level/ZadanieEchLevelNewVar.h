// ZadanieEchLevelNewVar: the controller of one level scene (exactly one per level). When the
// scene loads it switches on the content of the chosen difficulty and the level's loose items
// (or restores the saved ones), places the player, shows the level's message and writes the
// progress file 3 s later. Every frame it compares the level's delivered clock details with its
// need and hands over to the game-flow controller once they are all in; it runs the optional
// level clock; and it handles the player's death: revival at the spawn point with the enemies
// spawned afresh, or the game over when no resurrection crystal is left.
//
// Lifetime: the level scene's; its per-frame routine runs from the end of the set-up until the
// scene goes. The spawners are collected by type when it starts; the content registry and the
// inventory are reached by type name and do nothing while absent.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/state/SaveRecords.h"

namespace game {

class MenuGlav;
class ALLAudio;
class SaveLoad;
class LevelDifficul;
class EnemySpoun;
class DetalSpoun;
class LocalSpaunKeySerch;
class ScrimerSpoun;
class FPSCharControlerPlayer;
class DragDropKey;
class InfoDetaleOnLevel;

class ZadanieEchLevelNewVar : public engine::Component {
public:
    bool _saveOnZone = false;   // setting without effect
    bool _onlyRun = false;      // setting: a pure survival run against the level clock
    int _timeSpeed = 60;        // setting: real minutes the clock's hour lasts
    float _startTime = 0;       // clock time in game seconds since the level started
    engine::Ref<engine::SceneObject> _player;             // tag "Player"
    engine::Ref<engine::SceneObject> _spaunPlayerPoint;   // "SpaunPlayerPoint"
    engine::Ref<MenuGlav> _menu;                          // on "All MENU"
    int _DetalOnLevel = 0;      // setting: clock details to deliver in this level
    engine::Ref<engine::SceneObject> _forGhostGo;         // setting: content of Ghost mode only
    engine::Ref<engine::SceneObject> _forEsyGo;           // setting: content of easy only
    engine::Ref<engine::SceneObject> _forHardGo;          // setting: content of hard only
    static inline int _getDetal = 0;                      // details delivered in this level
    engine::Ref<ALLAudio> _alladio;                       // below "MUSIK_LEVEL"
    engine::Ref<engine::Text> _textTime;                  // "Timer_Text": the clock
    engine::Ref<engine::Text> _textInfo;                  // "QText": the info line
    bool _startCecundum = false;  // the set-up has finished
    int _scene = 0;               // this level's scene index
    engine::Ref<SaveLoad> _saveLoad;                      // on "INVENTAR"
    static inline int _alltimeGame = 0;                   // shown by the level score; stays 0
    engine::Ref<FPSCharControlerPlayer> _fpdchr;         // on the player
    bool _nextLevOk = false;      // the level change was handed to the game flow
    std::vector<engine::Ref<EnemySpoun>> _enemSp;
    std::vector<engine::Ref<DetalSpoun>> _detalSp;
    std::vector<engine::Ref<LocalSpaunKeySerch>> _keySp;
    std::vector<engine::Ref<ScrimerSpoun>> _scrimSp;
    engine::Ref<LevelDifficul> _levdifficul;
    bool _ghostLevel = false, _esyLevel = false;
    bool _hardLevel = false;      // after start: the level clock runs
    int _textID = 43;             // setting: text id shown when the level starts
    bool _lastadOk = false;       // the level-complete step has run
    engine::Ref<engine::SceneObject> _detalePredmetSP;    // setting: initial loose items
    std::shared_ptr<SpawnPointList> _plSpPoint = std::make_shared<SpawnPointList>();
    // Declared without effect.
    bool keyRecd = false;
    engine::Ref<engine::SceneObject> _sppointacup;
    int _levelPlus = 0;
    bool _newret = false;
    bool bilevEnd = false;
    engine::Ref<DragDropKey> _dragDropKey;
    engine::Ref<InfoDetaleOnLevel> _infoDetaleOnLevel;    // the level content registry, once used

    // The player has died (2 s after the player's own death handling).
    void DeadPlayer();
    void GameOV();

    // Scheduled by name or kept for level designers.
    void NextLevel();
    void RestsrtHoure();
    void TextInfo(int idtext);
    void DestrEnem();
    void SPounEnemy();
    void DestrDetale();
    void SPounDetale();
    void DestrKey();
    void SPounKey();
    void DestrScrim();
    void SpounScrim();
    void DestrKrisyal();
    void GetObj();

    void onCreate() override;
    void onStart() override;

    // The clock's remaining time for `seconds` elapsed: "59:59" at 0, "00:00" at 3599.
    static std::string clockText(float seconds);
    // Clock seconds per game second for a designer's hour of `timeSpeed` real minutes.
    static int clockRate(int timeSpeed);

private:
    void Zaderj();
    engine::Routine Secundum();
    engine::Routine TextInfoRoutine(int idtext);
    void destroyTagged(const char* tag);
    void placePlayer();
    void showAd();
};

}  // namespace game
