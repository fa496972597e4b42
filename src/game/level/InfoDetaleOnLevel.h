// InfoDetaleOnLevel: the level's memory. A capture (DetalFoSave, run by every save of the
// progress file) turns the loose, spawned and carried clock details and keys, the opened
// padlocks and unlocked doors and the player's position into records in AllScore's three maps,
// keyed by the scene index; a restore (Spaundetal, run by the level controller when a saved
// level starts) rebuilds the level from them instead of its fresh layout.
//
// Objects are numbered by their place in the engine's lookups, which follow scene order, so the
// same scene numbers them the same way on every load. The restore rebuilds carried items after
// clearing the hand anchor in the same frame; the inventory counts a slot whose copy has been
// destroyed as free at once, so every rebuilt item lands in a slot.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "game/state/SaveRecords.h"
#include "game/state/LevelContentRecorder.h"

namespace engine {
class Registry;
}

namespace game {

class DragDropKey;

class InfoDetaleOnLevel : public engine::Component, public LevelContentRecorder {
public:
    std::shared_ptr<PrefGoList> _prefgo = std::make_shared<PrefGoList>();
    std::shared_ptr<SpawnPointList> _plSptransform = std::make_shared<SpawnPointList>();
    std::shared_ptr<DoorList> _doorZaglushka = std::make_shared<DoorList>();
    engine::Ref<DragDropKey> dragdrop;
    int _scene = 0;

    bool DetalFoSave() override;
    void Spaundetal();
    void capture() { DetalFoSave(); }

    void onCreate() override;
};

void describeInfoDetaleOnLevel(engine::Registry& r);

}  // namespace game
