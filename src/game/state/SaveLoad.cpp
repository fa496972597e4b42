/*
 * Moves progress and menu settings between the global state and their files. A save gathers a
 * record, encodes it and hands it to storeRecord, which keeps a good predecessor as backup; a load
 * goes through loadRecord, which falls back to that backup, then logs the value checks and assigns
 * the fields. Lists and maps pass as shared pointers, so record and global state refer to the same
 * objects. A load changes global state only once a whole record has been decoded.
 */
#include "game/state/SaveLoad.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/interaction/InventDoorKeys.h"
#include "game/state/AllScore.h"
#include "game/state/SaveChecks.h"
#include "game/state/SaveCodec.h"
#include "game/state/SaveFiles.h"

namespace game {
namespace {

std::string backupOf(const std::string& path) { return path + ".bak"; }
std::string setAsideOf(const std::string& path) { return path + ".bad"; }

// Reads a save file; nullopt when it is missing or unusable, the state unchanged. A file that
// exists but cannot be read is set aside (kept as FILE.bad, never deleted) and its backup, the
// previous good file, is read instead and put back in its place.
template <class Record, class Read>
std::optional<Record> loadRecord(const std::string& path, const char* what, Read read, bool& restored) {
    restored = false;
    FileBytes file = readSaveFile(path);
    if (!file.exists) return std::nullopt;
    std::string error = file.error;
    std::optional<Record> record;
    // `read` is the decoder for this kind of record; it fills `error` when it returns nullopt, so
    // the warning below has a reason to show.
    if (error.empty()) record = read(file.bytes, error);
    if (record) return record;
    std::error_code ec;
    // Moving the file away frees `path` for the restored copy. A failed rename does not stop the
    // recovery: the warning only leaves out where the file was kept.
    std::filesystem::rename(path, setAsideOf(path), ec);
    engine::logWarning("the ", what, " '", path, "' cannot be read and is ignored: ", error,
                       ec ? "" : "; it is kept as '" + setAsideOf(path) + "'");
    FileBytes backup = readSaveFile(backupOf(path));
    if (!backup.exists) return std::nullopt;
    std::string backupError = backup.error;
    if (backupError.empty()) record = read(backup.bytes, backupError);
    if (!record) {
        engine::logWarning("its backup '", backupOf(path), "' cannot be read either: ", backupError);
        return std::nullopt;
    }
    // Putting the backup back lets the next load find a good file at `path`. If that write fails,
    // the record already in memory is still returned and `restored` is still set.
    std::string put = writeFileAtomically(path, backup.bytes);
    engine::logWarning("the ", what, " is restored from its backup '", backupOf(path), "'",
                       put.empty() ? "" : " (it could not be put back: " + put + ")");
    restored = true;
    return record;
}

// Writes a save file; the file it replaces, when it is a good record, becomes the backup.
// False (named in the log) when the file was not written.
template <class Read>
bool storeRecord(const std::string& path, const char* what, const std::vector<std::uint8_t>& bytes,
                 const std::string& encodeError, Read read) {
    if (!encodeError.empty()) {
        engine::logError("the ", what, " '", path, "' was not written: ", encodeError);
        return false;
    }
    FileBytes old = readSaveFile(path);
    std::string ignored;
    // Only a readable file with different content may become the backup. A damaged one would
    // overwrite the last good copy, and an identical one would leave both files the same: after
    // saving A, B and B again, the backup is still A.
    if (old.exists && old.error.empty() && old.bytes != bytes && read(old.bytes, ignored)) {
        FileBytes backup = readSaveFile(backupOf(path));
        // Skips a needless write when the backup already holds these bytes. A missing backup reads
        // as empty, so it differs from a good record and is written.
        if (backup.bytes != old.bytes) {
            // A backup that cannot be written is only logged; the new record is still saved.
            if (std::string e = writeFileAtomically(backupOf(path), old.bytes); !e.empty()) {
                engine::logWarning("the backup of the ", what, " was not written: ", e);
            }
        }
    }
    if (std::string error = writeFileAtomically(path, bytes); !error.empty()) {
        engine::logError("the ", what, " '", path, "' was not written: ", error);
        return false;
    }
    return true;
}

void logChecks(const std::string& path, const std::vector<std::string>& problems) {
    for (const std::string& p : problems) engine::logWarning("'", path, "': ", p);
}

}  // namespace

// Works in two passes: all positions are gathered in `found` first, so a vanished object is
// noticed before `_enemysData` changes. With three objects and the last one gone, the two
// positions already read are discarded.
bool SaveLoad::PlayerDataV::SaveEnemis(const nrbf::List<engine::Ref<engine::SceneObject>>& objects) {
    std::vector<EnemySaveData> found;
    for (const auto& ref : objects) {
        engine::SceneObject* o = ref.get();
        if (!o) return false;
        engine::Vec3 p = o->transform().position();
        found.push_back({{p.x, p.y, p.z}});
    }
    for (EnemySaveData& e : found) _enemysData->add(e);
    return true;
}

void SaveLoad::onStart() {
    _player = world().findWithTag("Player");
    // Cleared before the search, so that a start without a registry leaves the reference empty and
    // recorder() searches again.
    _infoDetaleOnLevel = nullptr;
    for (auto* c : world().findObjectsOfType<engine::Component>()) {
        if (dynamic_cast<LevelContentRecorder*>(c)) {
            _infoDetaleOnLevel = c;
            break;
        }
    }
}

// Searches again only while the reference is empty, and returns null when no component is a
// LevelContentRecorder. The reference is held as a plain Component, hence the cast back on return.
LevelContentRecorder* SaveLoad::recorder() {
    if (!_infoDetaleOnLevel) {
        for (auto* c : world().findObjectsOfType<engine::Component>()) {
            if (dynamic_cast<LevelContentRecorder*>(c)) {
                _infoDetaleOnLevel = c;
                break;
            }
        }
    }
    return dynamic_cast<LevelContentRecorder*>(_infoDetaleOnLevel.get());
}

void SaveLoad::onUpdate() {
    auto* in = world().service<engine::Input>();
    if (!in) return;
    if (in->getKeyDown(engine::Key::O)) SaveParametr();
    if (in->getKeyDown(engine::Key::P)) LoadParametr();
}

std::string SaveLoad::progressPath() const { return savePath(world(), "saveses.sv"); }
std::string SaveLoad::menuPath() const { return savePath(world(), "savemenu.sv"); }

void SaveLoad::SaveParametr() {
    // Cleared first, so that each early return below leaves progressWritten() false.
    _progressWritten = false;
    PlayerDataV d;
    d._saveOnLevelVs = AllScore::_saveOnLevel;
    d._LevelIndexVs = AllScore::_LevelIndex;
    d._keyGetOnlevel = InventDoorKeys::array();
    d._fanaricVs = AllScore::Fanaric;
    d._leveldetaleGetVs = AllScore::_leveldetaleGet;
    d.CurentPlayerHelthSv = AllScore::CurentPlayerHelth;
    // The level records itself first (and clears _PlayerDiedAll). Without a level content
    // registry (no level is loaded) the record cannot be complete: the previous file stays.
    LevelContentRecorder* r = recorder();
    if (!r || !r->DetalFoSave()) {
        engine::logError("the progress was not saved: ", r ? "the level content could not be recorded" : "no level is loaded",
                         "; '", progressPath(), "' is unchanged");
        return;
    }
    // Runs before storeRecord, so a missing list or a vanished object ends the save with the file
    // untouched. The positions go into the list that `d` created for itself, so nothing in the
    // global state has to be undone.
    if (!AllScore::_detaleFree || !d.SaveEnemis(*AllScore::_detaleFree)) {
        engine::logError("the progress was not saved: a loose detail to record no longer exists; '", progressPath(),
                         "' is unchanged");
        return;
    }
    // The fields from here on are read after DetalFoSave, which can change them: _PlayerDiedAll is
    // cleared there and would otherwise be saved with its earlier value.
    d._detaleNameFree = AllScore::_detaleNameFree;
    d._detaleNamePoint = AllScore::_detaleNamePoint;
    d._pointNamberId = AllScore::_pointNamberId;
    d._detaleNameInventar = AllScore::_detaleNameInventar;
    d._zaglushkaDerev = AllScore::_zaglushkaDerev;
    d._doorOpenSV = AllScore::_doorOpen;
    d._ghostTutorialOk = AllScore::_ghostTutorialOk;
    d._ghostKristall = AllScore::_ghostKristall;
    d._ghostTimer = AllScore::_ghostTimer;
    d._ghosOk = AllScore::_ghostOK;
    d._playerDiedAll = AllScore::_PlayerDiedAll;
    d._pauseButton = AllScore::_pauseButton;
    d._kompasButton = AllScore::_kompasButton;
    d.LevelADSOpen = AllScore::LevelADSOpen;
    d._playerPoss = AllScore::_plspPoint;
    d._diction = AllScore::_dict;
    d._doorzaglushak = AllScore::_doorzaglushaka;
    // The groups come from the last successful load and let the writer share the same string
    // records again; the pointer is null when no progress file has been read.
    d._sharedStrings = _sharedStrings;
    std::string error;
    std::vector<std::uint8_t> bytes = writeProgressRecord(d, error);
    // An encoding error is not tested here: storeRecord logs it and returns false before touching
    // the disk. The reader is passed along to judge whether the old file is fit to be the backup.
    _progressWritten = storeRecord(progressPath(), "progress file", bytes, error, readProgressRecord);
}

void SaveLoad::LoadParametr() {
    std::optional<PlayerDataV> d = loadRecord<PlayerDataV>(progressPath(), "progress file", readProgressRecord, _restoredFromBackup);
    if (!d) return;
    // Must run before the fields are copied out, so that the global state receives the clamped
    // values and not the raw ones.
    logChecks(progressPath(), checkProgressValues(*d, world().sceneCount(), *AllScore::_levelDatalNeed, AllScore::StartPlayerHelth));
    _sharedStrings = d->_sharedStrings;
    AllScore::_saveOnLevel = d->_saveOnLevelVs;
    AllScore::_LevelIndex = d->_LevelIndexVs;
    AllScore::Fanaric = d->_fanaricVs;
    AllScore::_detaleNameFree = d->_detaleNameFree;
    AllScore::_detaleNamePoint = d->_detaleNamePoint;
    AllScore::_pointNamberId = d->_pointNamberId;
    AllScore::_detaleNameInventar = d->_detaleNameInventar;
    // A file without keys leaves the inventory's keys as they are.
    if (d->_keyGetOnlevel) InventDoorKeys::setArray(d->_keyGetOnlevel);
    AllScore::_zaglushkaDerev = d->_zaglushkaDerev;
    AllScore::_leveldetaleGet = d->_leveldetaleGetVs;
    AllScore::CurentPlayerHelth = d->CurentPlayerHelthSv;
    AllScore::_doorOpen = d->_doorOpenSV;
    AllScore::_ghostTutorialOk = d->_ghostTutorialOk;
    AllScore::_ghostKristall = d->_ghostKristall;
    AllScore::_ghostTimer = d->_ghostTimer;
    AllScore::_ghostOK = d->_ghosOk;
    AllScore::_PlayerDiedAll = d->_playerDiedAll;
    AllScore::_pauseButton = d->_pauseButton;
    AllScore::_kompasButton = d->_kompasButton;
    AllScore::LevelADSOpen = d->LevelADSOpen;
    AllScore::_plspPoint = d->_playerPoss;
    AllScore::_dict = d->_diction;
    AllScore::_doorzaglushaka = d->_doorzaglushak;
    // The positions are appended in file order behind whatever the list already holds; a null list
    // on either side skips the step.
    if (d->_enemysData && AllScore::_vectest) {
        for (const PlayerDataV::EnemySaveData& e : *d->_enemysData) {
            AllScore::_vectest->add(engine::Vec3{e.Position.x, e.Position.y, e.Position.z});
        }
    }
}

void SaveLoad::SaveMenu() {
    // The values are matched to Datamenu's members by position. The last two are both bool, so a
    // change of order there would swap them without a compile error.
    Datamenu m{AllScore::_moseSpeed, AllScore::PrivasilinkOk, AllScore::_TogleHand};
    std::string error;
    std::vector<std::uint8_t> bytes = writeMenuRecord(m, error);
    storeRecord(menuPath(), "menu settings file", bytes, error, readMenuRecord);
}

void SaveLoad::LoadMenu() {
    // With neither a usable file nor a usable backup, the current settings stay as they are.
    std::optional<Datamenu> m = loadRecord<Datamenu>(menuPath(), "menu settings file", readMenuRecord, _menuRestoredFromBackup);
    if (!m) return;
    logChecks(menuPath(), checkMenuValues(*m));
    AllScore::_moseSpeed = m->_moseSpeed;
    AllScore::PrivasilinkOk = m->_privasilinkOk;
    AllScore::_TogleHand = m->_TogleHand;
}

}  // namespace game
