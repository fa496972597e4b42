/*
 * Keeps the player's position in a file of its own, with a second component that forwards save and
 * load calls to the first. No backup is kept: a load without a usable record writes a new file at
 * once from the current position. Both onStart methods look up the references that later calls
 * rely on.
 */
#include "game/state/SaveLoadBigL.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/state/SaveCodec.h"
#include "game/state/SaveFiles.h"

namespace game {

void SaveLoadBigL::onStart() { _player = world().findWithTag("Player"); }

std::string SaveLoadBigL::path() const { return savePath(world(), "save.sv"); }

void SaveLoadBigL::SaveParametr() {
    PlayerDataV d;
    // Without a player the default-constructed record is written instead.
    if (engine::SceneObject* p = _player.get()) {
        engine::Vec3 pos = p->transform().position();
        d = {pos.x, pos.y, pos.z};
    }
    std::string error;
    std::vector<std::uint8_t> bytes = writePositionRecord(d, error);
    if (error.empty()) error = writeFileAtomically(path(), bytes);
    if (!error.empty()) engine::logError("the position file '", path(), "' was not written: ", error);
}

void SaveLoadBigL::LaodParametr() {
    FileBytes file = readSaveFile(path());
    std::string error = file.error;
    std::optional<PlayerDataV> d;
    if (file.exists && error.empty()) d = readPositionRecord(file.bytes, error);
    if (file.exists && !d) engine::logWarning("the position file '", path(), "' cannot be read and is replaced: ", error);
    // True only when a record was read; otherwise `_Pldata` keeps its earlier value.
    saveFaleOk = d.has_value();
    if (d) {
        _Pldata = *d;
    } else {
        SaveParametr();
    }
}

void SaveLoadTest::onStart() { _savbl = world().findObjectOfType<SaveLoadBigL>(); }

void SaveLoadTest::SaveLb() {
    if (SaveLoadBigL* s = _savbl.get()) s->SaveParametr();
}

void SaveLoadTest::LoadLb() {
    if (SaveLoadBigL* s = _savbl.get()) s->LaodParametr();
}

}  // namespace game
