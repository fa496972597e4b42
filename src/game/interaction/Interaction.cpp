/*
 * Collects the describe functions of the interaction components and of the level's memory in one
 * call on the registry.
 */
#include "game/interaction/Interaction.h"

#include "game/interaction/ActivHand.h"
#include "game/interaction/DragDropKey.h"
#include "game/interaction/DragDropObjects.h"
#include "game/interaction/InventDoorKeys.h"
#include "game/interaction/Item.h"
#include "game/interaction/Kompas.h"
#include "game/interaction/ListenSaund.h"
#include "game/interaction/Pickups.h"
#include "game/interaction/SkaffDoorOpen.h"
#include "game/interaction/TakePredmet.h"
#include "game/level/InfoDetaleOnLevel.h"

namespace game {

// The list is kept by hand: a new component's describe function has to be added here to be part of
// this call.
void registerInteraction(engine::Registry& r) {
    describeItem(r);
    describeInventDoorKeys(r);
    describeActivHand(r);
    describeTakePredmet(r);
    describeDragDropKey(r);
    describeDragDropObjects(r);
    describeListenSaund(r);
    describeDoors(r);
    describeKompas(r);
    describePickups(r);
    describeInfoDetaleOnLevel(r);
}

}  // namespace game
