// SaveLoad: the save component on the persistent object "INVENTAR". It writes and reads the
// progress file "/saves/saveses.sv" and the menu settings file "/saves/savemenu.sv" below the
// data folder, as the records SaveLoad.PlayerDataV and SaveLoad.Datamenu in MS-NRBF.
//
// A file is written whole or not at all (a temporary file, flushed, renamed over the old one,
// the folder flushed); the file it replaces, when good, is kept as FILE.bak. A record that
// cannot be gathered (no level loaded, a level that cannot record itself) leaves the previous
// file as it was. A missing file leaves the game state unchanged. A damaged or foreign one is
// logged with the file's path and the reader's error, kept as FILE.bad, and its backup read
// instead. Values that cannot be right are clamped with a log line naming the field.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "game/state/SaveRecords.h"
#include "game/state/LevelContentRecorder.h"

namespace game {

struct SharedStrings;

class SaveLoad : public engine::Component {
public:
    // The progress file's record. Its lists and maps start empty; writing puts the global
    // state's objects themselves into it (not copies), except `_enemysData`.
    struct PlayerDataV {
        struct Vec3 {
            float x = 0, y = 0, z = 0;
            bool operator==(const Vec3&) const = default;
        };
        struct EnemySaveData {
            Vec3 Position;
            bool operator==(const EnemySaveData&) const = default;
        };

        PlayerDataV() = default;
        // A record whose lists and maps are null, for a reader that sets every one of them.
        struct Unset {};
        explicit PlayerDataV(Unset)
            : _detaleNameFree(), _detaleNamePoint(), _pointNamberId(), _detaleNameInventar(), _playerPoss(), _diction(),
              _doorzaglushak(), _enemysData() {}

        int LevelTest = 0;
        BoolArray _saveOnLevelVs;
        int _LevelIndexVs = 0;
        int _fanaricVs = 0;
        SharedList<std::string> _detaleNameFree = std::make_shared<nrbf::List<std::string>>();
        SharedList<std::string> _detaleNamePoint = std::make_shared<nrbf::List<std::string>>();
        SharedList<int> _pointNamberId = std::make_shared<nrbf::List<int>>();
        SharedList<std::string> _detaleNameInventar = std::make_shared<nrbf::List<std::string>>();
        BoolArray _keyGetOnlevel;
        BoolArray _zaglushkaDerev;
        IntArray _leveldetaleGetVs;
        int CurentPlayerHelthSv = 0;
        BoolArray _doorOpenSV;
        bool _ghostTutorialOk = false;
        int _ghostKristall = 0;
        float _ghostTimer = 0;
        bool _ghosOk = false;
        bool _playerDiedAll = false;
        bool _pauseButton = false;
        bool _kompasButton = false;
        BoolArray LevelADSOpen;
        std::shared_ptr<SpawnPointMap> _playerPoss = std::make_shared<SpawnPointMap>();
        std::shared_ptr<PrefGoMap> _diction = std::make_shared<PrefGoMap>();
        std::shared_ptr<DoorMap> _doorzaglushak = std::make_shared<DoorMap>();
        SharedList<EnemySaveData> _enemysData = std::make_shared<nrbf::List<EnemySaveData>>();

        // Not a member of the file's record: which strings of the file read were one string
        // object (so that writing again shares them as the file did). Null for a new record.
        std::shared_ptr<const SharedStrings> _sharedStrings;

        // Appends one entry per object, in order, holding its position. False (and nothing
        // appended) when an object no longer exists.
        bool SaveEnemis(const nrbf::List<engine::Ref<engine::SceneObject>>& objects);
    };

    // The menu settings file's record.
    struct Datamenu {
        float _moseSpeed = 0;
        bool _privasilinkOk = false;
        bool _TogleHand = false;
    };

    engine::Ref<engine::SceneObject> _player;              // tag "Player"; not used further
    engine::Ref<engine::Component> _infoDetaleOnLevel;     // the level content registry

    // Writes the progress file from the global state (recording the level first).
    void SaveParametr();
    // Reads the progress file into the global state.
    void LoadParametr();
    // Writes the menu settings file.
    void SaveMenu();
    // Reads the menu settings file into the global state.
    void LoadMenu();

    void onStart() override;
    // Debug keys: O writes the progress file, P reads it.
    void onUpdate() override;

    // The last LoadParametr found the progress file damaged and read its backup instead.
    bool restoredFromBackup() const { return _restoredFromBackup; }
    // The last SaveParametr wrote the progress file (false when it kept the old one).
    bool progressWritten() const { return _progressWritten; }
    // The last LoadMenu found the menu file damaged and read its backup instead.
    bool menuRestoredFromBackup() const { return _menuRestoredFromBackup; }

    std::string progressPath() const;
    std::string menuPath() const;

private:
    // The strings the progress file last read shared, handed on to the next write.
    std::shared_ptr<const SharedStrings> _sharedStrings;
    bool _restoredFromBackup = false;
    bool _progressWritten = false;
    bool _menuRestoredFromBackup = false;
    // The registry found at start, or found again: it lives in the level, this object persists.
    LevelContentRecorder* recorder();
};

}  // namespace game
