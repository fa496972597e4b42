/*
 * Gathers the registration of the seven event groups into one call. A new group's describe
 * function has to be added to registerEvents to be registered along with them.
 */
#include "game/events/Events.h"

#include "game/events/ActivTimeline.h"
#include "game/events/Captions.h"
#include "game/events/ComfortOptions.h"
#include "game/events/EventTargets.h"
#include "game/events/Screamers.h"
#include "game/events/Traps.h"
#include "game/events/VolumeTriggers.h"

namespace game {

void registerEvents(engine::Registry& r) {
    describeVolumeTriggers(r);
    describeEventTargets(r);
    describeActivTimeline(r);
    describeScreamers(r);
    describeTraps(r);
    describeCaptions(r);
    describeComfortOptions(r);
}

}  // namespace game
