// Audio sources and the listener.
//
// A source plays its clip (Play, looping if `loop`) and any number of one-shots over it
// (PlayOneShot). It is playing while any of them is: a clip plays for its length divided by the
// pitch, in real time, so a sound goes on (and ends) while the game is paused; the mixer's
// levels decide whether it is heard. Stop ends all of the source's sounds, Pause holds them.
// A source whose object is deactivated or whose component is disabled stops. With `playOnAwake`
// the clip starts when the source is enabled (as a scene starts).
#pragma once

#include <string>

#include "engine/audio/AudioOutput.h"
#include "engine/core/Assets.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    ClipRef clip;               // the clip Play plays
    float volume = 1;           // 0..1
    float pitch = 1;            // playback speed; 2 plays twice as fast (and half as long)
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    float spatialBlend = 0;     // 0: heard the same everywhere, 1: placed at the object
    float minDistance = 1;      // metres: full level within
    float maxDistance = 500;    // metres: logarithmic rolloff holds beyond, linear reaches 0
    AudioRolloff rolloffMode = AudioRolloff::Logarithmic;
    AudioGroup output = AudioGroup::Effects;  // the mixer group: Effects or Music

    void Play();
    // Plays `clip` once over whatever plays; volumeScale multiplies the volume.
    void PlayOneShot(const ClipRef& c, float volumeScale = 1);
    // Sets the clip and plays it (for scene events: one argument).
    void PlayClip(const std::string& name);
    // Plays a clip once by name (for scene events).
    void PlayOneShotByName(const std::string& name) { PlayOneShot(ClipRef{name}); }
    void Stop();
    void Pause();
    void UnPause();

    bool isPlaying() const;
    // Seconds into the clip that Play started (0 when it does not play).
    float time() const;
    // The length of the current clip in seconds (0 when unset or unknown).
    float clipLength() const;

    void onEnable() override;
    void onDisable() override;

private:
    friend class AudioService;
    bool paused_ = false;
};

// The ears: the first enabled listener in the scene (the main camera's) hears the world.
class AudioListener : public Component {
public:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
