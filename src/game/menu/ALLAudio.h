// ALLAudio: the level audio below the persistent "MUSIK_LEVEL": the danger music and the clock
// chime each level plays when it starts.
#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace game {

class ALLAudio : public engine::Component {
public:
    engine::Ref<engine::AudioSource> _aSurse;    // on this object
    engine::ClipRef _DengerClip;                 // setting: the danger music
    std::vector<engine::ClipRef> _clockchime;    // setting: chime by scene index
    bool audioDangeros = false;                  // the danger music is wanted
    bool proverkaAudio = false;                  // no effect
    int _scene = 0;                              // scene when it started, for inspection
    int TestScene = 0;

    void onStart() override;
    // Without danger wanted: stops whatever the source plays; otherwise starts the danger
    // music once unless something plays.
    void DengClip();
    // Plays the chime of that index once, when there is one.
    void ClockChime(int hour);

private:
    engine::AudioSource* source();
};

}  // namespace game
