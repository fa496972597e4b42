// AmbientCalls: one voice of a level's ambience that is heard now and then rather than all the
// time: a dog far off, an owl, a board creaking, a drop of water. At random intervals it moves
// its object to a random point around the listener (between the two distances, at the height
// given) and plays one of its clips there on its own audio source, never the same one twice
// running. Game time: nothing is called while the game is paused. Its chances are its own
// (seeded from its place in the scene), so the night's sounds never change how a game plays.
#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Random.h"

namespace engine {
class Registry;
}

namespace game {

class AmbientCalls : public engine::Component {
public:
    std::vector<engine::ClipRef> _clips;  // setting
    float _minGap = 8;                    // s between two calls, at least
    float _maxGap = 20;                   // s, at most
    float _firstCall = -1;                // s after the start of the first call; < 0: a random gap
    float _minDistance = 10;              // m from the listener
    float _maxDistance = 30;
    float _height = 0;                    // m above the listener
    float _volume = 1;                    // scale of each call
    float share = 1;                      // its ambience's level now (AmbienceMix), times _volume

    int calls = 0;          // calls made so far (for inspection)
    float nextCall = 0;     // s until the next one

    void onStart() override;
    void onUpdate() override;
    // Makes one call now.
    void Call();

private:
    engine::Ref<engine::AudioSource> _source;
    engine::Random _rng;
    int _last = -1;
};

void describeAmbientCalls(engine::Registry& r);

}  // namespace game
