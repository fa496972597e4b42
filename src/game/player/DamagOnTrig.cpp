/*
 * Turns a trigger entry into one delayed call of the player's DeadPlayer(). The entry handler sets
 * a latch, plays the optional sound and schedules the kill, on the zone itself or, if the zone is
 * about to go, on the player's controller. Leaving the volume clears the latch but does not cancel
 * a scheduled kill. Both routes note the zone as cause of death before DeadPlayer() runs.
 */
#include "game/player/DamagOnTrig.h"

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/player/FPSCharControlerPlayer.h"
#include "game/ui/DeathRecap.h"

namespace game {

namespace {
constexpr float kKillDelay = 0.2f;
}

void DamagOnTrig::onStart() {
    if (_clipA) _aSourse = getComponent<engine::AudioSource>();
    if (engine::SceneObject* player = world().findWithTag("Player")) _fpschar = player->getComponent<FPSCharControlerPlayer>();
}

void DamagOnTrig::PLDead() {
    DeathRecap::note({DeathCause::Kind::Zone});
    if (FPSCharControlerPlayer* p = _fpschar.get()) p->DeadPlayer();
}

void DamagOnTrig::onTriggerEnter(engine::Collider& other) {
    if (other.object().compareTag("Player") && !_deadok) {
        _deadok = true;
        // Covers a player who was not found when the zone started.
        if (!_fpschar) _fpschar = other.object().getComponent<FPSCharControlerPlayer>();
        // A sound still playing from an earlier entry is not overlaid with a second one.
        if (engine::AudioSource* s = _aSourse.get(); s && !s->isPlaying()) s->PlayOneShot(_clipA);
        if (_Destroycoll) {
            // The zone is removed at the end of this frame and its delayed calls with it: the
            // kill is handed to the player's controller so that the zone still kills.
            DeathRecap::note({DeathCause::Kind::Zone});
            if (FPSCharControlerPlayer* p = _fpschar.get()) p->invoke("DeadPlayer", kKillDelay);
        } else {
            invoke("PLDead", kKillDelay);
        }
    }
    // Stands outside the player test on purpose of the flag: whatever enters uses the zone up,
    // even if no kill was scheduled.
    if (_Destroycoll) world().destroy(object());
}

void DamagOnTrig::onTriggerExit(engine::Collider& other) {
    if (other.object().compareTag("Player")) _deadok = false;
}

void describeDamagOnTrig(engine::Registry& r) {
    r.type<DamagOnTrig>("DamagOnTrig", [](engine::TypeBuilder<DamagOnTrig>& t) {
        t.field("_clipA", &DamagOnTrig::_clipA)
            .field("_aSourse", &DamagOnTrig::_aSourse)
            .field("_Destroycoll", &DamagOnTrig::_Destroycoll)
            .field("_fpschar", &DamagOnTrig::_fpschar)
            .field("_deadok", &DamagOnTrig::_deadok)
            .op("PLDead", &DamagOnTrig::PLDead);
    });
}

}  // namespace game
