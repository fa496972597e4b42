// DamagOnTrig: a deadly zone. A player who walks into its trigger volume dies 0.2 s later,
// once per entry, even if he steps out again in those 0.2 s; after leaving, entering again
// kills again. Anything else entering kills no one. With _Destroycoll the zone removes itself
// when anything enters it.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/core/Component.h"

namespace engine {
class Registry;
}

namespace game {

class FPSCharControlerPlayer;

class DamagOnTrig : public engine::Component {
public:
    engine::ClipRef _clipA;                     // played when the player enters (optional)
    engine::Ref<engine::AudioSource> _aSourse;  // the zone's own source, taken when _clipA is set
    bool _Destroycoll = false;                  // remove the zone when anything enters it
    engine::Ref<FPSCharControlerPlayer> _fpschar;
    bool _deadok = false;                       // the player is inside and the kill is scheduled

    // Kills the player (scheduled by name 0.2 s after he enters).
    void PLDead();

    void onStart() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};

void describeDamagOnTrig(engine::Registry& r);

}  // namespace game
