// AllScore: the one process-wide record of the game's progress and settings, read and written
// by name from every scene. The values live for the whole run, survive scene loads, and change
// only through the game, the four resets below and the loading of the save files.
//
// Arrays, lists and maps are shared objects: assigning one to another field or to a save record
// shares it. Some resets replace an object, others clear it in place; whoever still holds the
// old object sees the difference. Everything runs on the game thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/state/SaveRecords.h"

namespace engine {
class Registry;
class SceneObject;
}  // namespace engine

namespace game {

struct AllScore {
    static inline bool PrivasilinkOk = false;  // the privacy policy was accepted
    static inline bool Pause = false;          // the game is paused (time scale 0)
    static inline int DifficultLevel = 0;      // 0 Ghost mode, 1 easy, 2 hard
    static inline BoolArray _saveOnLevel = std::make_shared<std::vector<bool>>(6);  // per scene: has a saved state
    static inline int _LevelIndex = 0;         // scene to continue from; 0: nothing to continue
    static inline bool _playerDied = false;    // mirror of the player's dead flag
    static inline bool _PlayerDiedAll = false; // the last crystal is lost and nothing was saved since
    static inline int LangSel = 0;             // chosen language; 0: not chosen yet
    static inline int StartPlayerHelth = 3;    // resurrection crystals at the start
    static inline int CurentPlayerHelth = 3;   // resurrection crystals left
    static inline engine::Vec3 _playerSavesPosition{0, 0, 0};  // recorded at a saving spot
    static inline engine::Vec3 _playerSPos{0, 0, 0};           // where a revived player is put
    static inline SharedList<std::string> _sceneLoaded = std::make_shared<nrbf::List<std::string>>();
    static inline std::shared_ptr<PrefGoList> _allscorePerfgol;  // none
    static inline std::shared_ptr<PrefGoMap> _dict = std::make_shared<PrefGoMap>();              // per scene: loose items
    static inline std::shared_ptr<SpawnPointMap> _plspPoint = std::make_shared<SpawnPointMap>(); // per scene: player position
    static inline std::shared_ptr<DoorMap> _doorzaglushaka = std::make_shared<DoorMap>();         // per scene: plugs and doors
    static inline int Fanaric = 0;             // the flashlight was picked up (non-zero)
    static inline int _hourLevel = 0;          // hour on the level-score text
    static inline int _ghostKristall = 0;      // ghost crystals held
    static inline bool _ghostOK = false;       // Ghost mode in force
    static inline float _ghostTimer = 0;
    static inline bool _ghostTutorialOk = false;
    static inline int _ghostSpaunCritall = 0;  // ghost crystals picked up in this level
    static inline float _moseSpeed = 0.5f;     // look sensitivity
    static inline bool _moseInvers = false;
    static inline bool _сrouCtr = false;       // crouch key in keyboard mode: C (true) or LeftControl
    static inline IntArray _levelDatalNeed = std::make_shared<std::vector<int>>(std::vector<int>{0, 10, 8, 11, 13, 19});
    static inline IntArray _leveldetaleGet = std::make_shared<std::vector<int>>(6);  // per scene: details delivered
    static inline BoolArray KeySave;           // the door-key array object as the level started
    static inline bool _playerHide = false;
    static inline SharedList<engine::Ref<engine::SceneObject>> _detaleFree =
        std::make_shared<nrbf::List<engine::Ref<engine::SceneObject>>>();
    static inline SharedList<engine::Vec3> _vectest = std::make_shared<nrbf::List<engine::Vec3>>();
    static inline SharedList<std::string> _detaleNameFree = std::make_shared<nrbf::List<std::string>>();
    static inline SharedList<std::string> _detaleNamePoint = std::make_shared<nrbf::List<std::string>>();
    static inline SharedList<int> _pointNamberId = std::make_shared<nrbf::List<int>>();
    static inline SharedList<std::string> _detaleNameInventar = std::make_shared<nrbf::List<std::string>>();
    static inline bool _levelSaveOK = false;   // left a level with crystals: the additional level may continue
    static inline bool _levelSaveLoad = false;
    static inline BoolArray _zaglushkaDerev;   // carried in the progress file only
    static inline BoolArray _doorOpen;         // carried in the progress file only
    static inline bool _TogleHand = false;     // touch controls in the left-hand layout
    static inline int _levelTriOpen = 0;
    static inline BoolArray LevelADSOpen = std::make_shared<std::vector<bool>>(6);  // per scene: unlocked
    static inline int _kompasGet = 1;          // compass charges
    static inline bool _pauseButton = true;    // the pause button still shows its hint
    static inline bool _kompasButton = true;   // the compass button still shows its hint
    static inline float _kompasTimeSerch = 90; // compass search, seconds
    static inline bool RecShow = false;
    static inline bool _newGame = false;

    // Full reset of the progress (new game, continue after a game over, game over). The first
    // `levelEntries` delivered-detail counts (the game-flow controller's levels, see
    // MenuGlav::levelEntries) go to 0, later ones keep theirs; without a count (called by name,
    // no controller) every count stays.
    static void AllResset(std::optional<int> levelEntries);
    static void AllResset() { AllResset(std::nullopt); }
    // Fresh start of a level.
    static void LevelResset();
    // Restart of the level with that scene index.
    static void LevelSaveResset(int LevelIndex);
    // Refills the resurrection crystals.
    static void RessetBigLevel();

    // Every value back to its start-up value, with new objects (a new run; tests).
    static void initialize();
};

// Registers AllScore as a static class (fields and resets by name) and the save components.
void registerState(engine::Registry& r);

}  // namespace game
