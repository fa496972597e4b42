// PlayerBreath: what the player's body tells him. After a few seconds of running he pants, and
// goes on panting a while after he stops (as long again as he ran, up to a limit); with a
// monster near (or one chasing him) his breath turns short and shaky; closer still, his
// heartbeat rises, faster once the monster is very close or on his heels. Both play inside the
// head (not placed) on two sources of their own, fading in and out; nothing while he is dead.
#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/core/Component.h"

namespace engine {
class Registry;
}

namespace game {

class EnemyCore;
class FPSCharControlerPlayer;

class PlayerBreath : public engine::Component {
public:
    engine::Ref<engine::AudioSource> _breathSource;  // setting: loops the breathing
    engine::Ref<engine::AudioSource> _heartSource;   // setting: loops the heartbeat
    engine::ClipRef _runClip{"breath_fast"};         // panting
    engine::ClipRef _fearClip{"breath_scared"};      // a monster is near
    engine::ClipRef _heartClip{"heartbeat"};
    engine::ClipRef _heartFastClip{"heartbeat_fast"};
    float _runToPant = 3;        // s of running before he pants
    float _pantMax = 6;          // s: the longest he goes on panting after he stops
    float _fearDistance = 12;    // m: a monster this near scares his breath
    float _heartDistance = 9;    // m: his heart is heard this near
    float _heartFastDistance = 4;  // m: and races this near (or while chased)
    float _breathVolume = 0.35f;
    float _heartVolume = 0.6f;
    float _fadeTime = 0.8f;      // s from silent to full and back

    // What plays now, for inspection: 0 nothing, 1 panting, 2 frightened; the heart: 0, 1 slow, 2 fast.
    int breathing = 0;
    int heart = 0;
    float runTime = 0;            // s of running gathered (falls while he rests)
    float nearestMonster = -1;    // m, -1 when none is about

    void onStart() override;
    void onUpdate() override;

private:
    void scanMonsters();
    std::vector<engine::Ref<EnemyCore>> _monsters;  // found at the last look round
    float _listIn = 0;
    void drive(engine::AudioSource* s, const engine::ClipRef* want, float volume, float dt);
    engine::Ref<FPSCharControlerPlayer> _player;
    float _scanIn = 0;
    bool _chased = false;
    bool _panting = false;
};

void describePlayerBreath(engine::Registry& r);

}  // namespace game
