// SaveLoadBigL: the test position file "/saves/save.sv" (SaveLoadBigL.PlayerDataV), reached only
// from test buttons (SaveLoadTest). The position read is kept, not applied to the player.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace game {

class SaveLoadBigL : public engine::Component {
public:
    struct PlayerDataV {
        float PlPosX = 0, PlPosY = 0, PlPosZ = 0;
    };

    engine::Ref<engine::SceneObject> _player;  // tag "Player"
    int _scene = 0;                            // no effect
    int _levelIndex = 0;                       // no effect
    PlayerDataV _Pldata;                       // the record read last
    bool saveFaleOk = false;                   // the last load found the file

    // Writes the player's position (zeros without a player).
    void SaveParametr();
    // Reads the file into _Pldata; without a (readable) file, writes one.
    void LaodParametr();

    void onStart() override;
    std::string path() const;
};

// Test buttons for SaveLoadBigL.
class SaveLoadTest : public engine::Component {
public:
    engine::Ref<SaveLoadBigL> _savbl;  // found by type

    void SaveLb();
    void LoadLb();
    void onStart() override;
};

}  // namespace game
