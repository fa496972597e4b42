// MenuMusic: the main menu's music, on the persistent music object. It fades in whenever the
// main menu's scene is the active one and fades out (then stops) in a level. Real time: the
// menu's own pauses do not hold the fades. The music group's level ("MusikVol") decides whether
// it is heard.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace engine {
class Registry;
}

namespace game {

class MenuMusic : public engine::Component {
public:
    int _menuScene = 0;      // setting: the scene it plays in
    float _volume = 0.6f;    // setting: full level
    float _fadeIn = 2.5f;    // s
    float _fadeOut = 1.0f;   // s

    // The music's level as the player hears it: its volume times the music group's level.
    float heard() const;

    void onStart() override;
    void onUpdate() override;

private:
    engine::Ref<engine::AudioSource> _source;
};

void describeMenuMusic(engine::Registry& r);

}  // namespace game
