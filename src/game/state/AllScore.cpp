/*
 * Puts the process-wide progress values back, to a different depth for a new game, a fresh level
 * and a restarted one. The way a shared list is emptied matters: clearing in place empties it for
 * every holder, while putting a new object in the field leaves the old contents with whoever kept
 * them. The resets copy the current health from StartPlayerHelth, which initialize() sets.
 */
#include "game/state/AllScore.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/interaction/InventDoorKeys.h"

namespace game {
namespace {

template <class T>
void clearInPlace(const SharedList<T>& list) {
    if (list) list->clear();
}

template <class T>
SharedList<T> emptyList() {
    return std::make_shared<nrbf::List<T>>();
}

// The six lists of a level's loose items become new empty objects; whoever holds the old
// ones keeps their contents.
void newLevelLists() {
    AllScore::_detaleFree = emptyList<engine::Ref<engine::SceneObject>>();
    AllScore::_vectest = emptyList<engine::Vec3>();
    AllScore::_detaleNameFree = emptyList<std::string>();
    AllScore::_detaleNamePoint = emptyList<std::string>();
    AllScore::_pointNamberId = emptyList<int>();
    AllScore::_detaleNameInventar = emptyList<std::string>();
}

}  // namespace

// Settings such as the language and the look sensitivity stay as they are; initialize() puts those
// back too.
void AllScore::AllResset(std::optional<int> levelEntries) {
    Fanaric = 0;
    _LevelIndex = 0;
    _hourLevel = 0;
    // Only the levels the game-flow controller knows; later entries keep their counts.
    if (levelEntries && _leveldetaleGet) {
        // The count is held to the array's size: 8 asked with 6 kept clears 6 and warns, and a
        // negative count clears none.
        const int n = std::clamp(*levelEntries, 0, static_cast<int>(_leveldetaleGet->size()));
        if (n != *levelEntries) engine::logWarning("AllResset: level count ", *levelEntries, " is more than the ", n, " levels kept");
        std::fill_n(_leveldetaleGet->begin(), n, 0);
    }
    InventDoorKeys::RessetKeyLevel();
    CurentPlayerHelth = StartPlayerHelth;
    Fanaric = 0;
    clearInPlace(_detaleFree);
    clearInPlace(_vectest);
    clearInPlace(_detaleNameFree);
    clearInPlace(_detaleNamePoint);
    clearInPlace(_pointNamberId);
    clearInPlace(_detaleNameInventar);
    _saveOnLevel = std::make_shared<std::vector<bool>>(6);
    _LevelIndex = 0;
    _levelSaveOK = false;
    _ghostKristall = 0;
    _ghostTutorialOk = false;
    _ghostTimer = 0;
    _ghostSpaunCritall = 0;
    clearInPlace(_sceneLoaded);
    // A new map, so a holder of the old one keeps its entries, unlike the lists cleared above.
    _dict = std::make_shared<PrefGoMap>();
    _kompasGet = 1;
    _pauseButton = true;
    _kompasButton = true;
}

// Keeps the ghost crystals held and the ghost timer, which LevelSaveResset() sets to 0.
void AllScore::LevelResset() {
    InventDoorKeys::RessetKeyLevel();
    CurentPlayerHelth = StartPlayerHelth;
    newLevelLists();
    _levelSaveOK = false;
    _ghostSpaunCritall = 0;
}

// An index outside the per-level counts only logs a warning; the rest of the restart still runs.
// Without a captured key array the keys stay as RessetKeyLevel() left them.
void AllScore::LevelSaveResset(int LevelIndex) {
    InventDoorKeys::RessetKeyLevel();
    CurentPlayerHelth = StartPlayerHelth;
    if (_leveldetaleGet && LevelIndex >= 0 && static_cast<std::size_t>(LevelIndex) < _leveldetaleGet->size()) {
        (*_leveldetaleGet)[static_cast<std::size_t>(LevelIndex)] = 0;
    } else {
        engine::logWarning("LevelSaveResset: no level ", LevelIndex, " among the per-level counts");
    }
    // The key array captured when the level started becomes the inventory's again.
    if (KeySave) InventDoorKeys::setArray(KeySave);
    clearInPlace(_detaleNameInventar);
    _ghostKristall = 0;
    _ghostTimer = 0;
}

void AllScore::RessetBigLevel() { CurentPlayerHelth = StartPlayerHelth; }

// Writes only AllScore's own fields; the inventory's door keys are not reset here.
void AllScore::initialize() {
    PrivasilinkOk = false;
    Pause = false;
    DifficultLevel = 0;
    _saveOnLevel = std::make_shared<std::vector<bool>>(6);
    _LevelIndex = 0;
    _playerDied = false;
    _PlayerDiedAll = false;
    LangSel = 0;
    StartPlayerHelth = 3;
    CurentPlayerHelth = 3;
    _playerSavesPosition = {0, 0, 0};
    _playerSPos = {0, 0, 0};
    _sceneLoaded = emptyList<std::string>();
    _allscorePerfgol = nullptr;
    _dict = std::make_shared<PrefGoMap>();
    _plspPoint = std::make_shared<SpawnPointMap>();
    _doorzaglushaka = std::make_shared<DoorMap>();
    Fanaric = 0;
    _hourLevel = 0;
    _ghostKristall = 0;
    _ghostOK = false;
    _ghostTimer = 0;
    _ghostTutorialOk = false;
    _ghostSpaunCritall = 0;
    _moseSpeed = 0.5f;
    _moseInvers = false;
    _сrouCtr = false;
    _levelDatalNeed = std::make_shared<std::vector<int>>(std::vector<int>{0, 10, 8, 11, 13, 19});
    // The 6 is a length: this makes six zeros, not a list holding a 6.
    _leveldetaleGet = std::make_shared<std::vector<int>>(6);
    // Null means no key array is captured, so LevelSaveResset() has none to give back.
    KeySave = nullptr;
    _playerHide = false;
    newLevelLists();
    _levelSaveOK = false;
    _levelSaveLoad = false;
    _zaglushkaDerev = nullptr;
    _doorOpen = nullptr;
    _TogleHand = false;
    _levelTriOpen = 0;
    LevelADSOpen = std::make_shared<std::vector<bool>>(6);
    _kompasGet = 1;
    _pauseButton = true;
    _kompasButton = true;
    _kompasTimeSerch = 90;
    RecShow = false;
    _newGame = false;
}

}  // namespace game
