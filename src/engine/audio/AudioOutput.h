// Where sound goes: the audio model (AudioService) decides what plays, from where, how loud and
// for how long; an output only makes it heard. The desktop game plugs in an OpenAL output;
// tests and the headless runner use HeadlessAudioOutput, which only keeps the state.
//
// The contract for an output, called once per frame at the end of the frame:
//   startVoice(id, v)   a new voice: play v.clip from v.offset seconds, looping if v.loop
//   updateVoice(id, v)  every later frame while it plays: new gain, pitch, position, pause
//   stopVoice(id)       the voice has ended or was stopped; forget it (a voice that ran out by
//                       itself is also stopped here, when the model says its time is up)
//   frameTime(s)        how much real time this frame covers, once per frame, first
//   setListener(l)      where the listener is, once per frame (before the voices' updates)
//   endFrame()          all of this frame's changes are in (commit them at once if batching)
// The model's clock is authoritative: a one-shot counts as playing until the model's real-time
// playback reaches the clip's end, whatever the device does. Clips stay alive (shared) while any
// voice uses them; their samples never change once made.
//
// Loudness: `gain` holds the source's volume, the one-shot's scale, mute and the mixer level of
// its group; it does not hold distance. A voice with spatialBlend > 0 is placed at `position`;
// distanceGain() below gives the model's attenuation (logarithmic: min/d past minDistance, held
// beyond maxDistance; linear: falling to 0 at maxDistance) for outputs that apply it themselves
// (OpenAL's AL_INVERSE_DISTANCE_CLAMPED with reference = min and max = max matches the
// logarithmic curve).
#pragma once

#include <cstdint>
#include <map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Math.h"

namespace engine {

using VoiceId = uint64_t;

enum class AudioRolloff { Logarithmic, Linear };

struct VoiceState {
    ClipPtr clip;
    bool loop = false;
    bool paused = false;
    float pitch = 1;
    float gain = 1;          // volume × one-shot scale × group level (no distance)
    double offset = 0;       // seconds into the clip where the model stands
    float spatialBlend = 0;  // 0 flat, 1 fully placed in the world
    Vec3 position{0, 0, 0};
    float minDistance = 1;
    float maxDistance = 500;
    AudioRolloff rolloff = AudioRolloff::Logarithmic;
    AudioGroup group = AudioGroup::Effects;
    bool oneShot = false;
};

struct ListenerState {
    bool present = false;  // no enabled listener: everything is heard from the origin
    Vec3 position{0, 0, 0};
    Vec3 forward{0, 0, 1};
    Vec3 up{0, 1, 0};
};

// The attenuation of a voice heard at `listener` (1 for flat voices).
float distanceGain(const VoiceState& v, const Vec3& listener);

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void startVoice(VoiceId id, const VoiceState& v) = 0;
    virtual void updateVoice(VoiceId id, const VoiceState& v) = 0;
    virtual void stopVoice(VoiceId id) = 0;
    virtual void setListener(const ListenerState& l) = 0;
    virtual void frameTime(double /*realSeconds*/) {}
    virtual void endFrame() {}
};

// Keeps what an output would be told; nothing is heard.
class HeadlessAudioOutput : public AudioOutput {
public:
    void startVoice(VoiceId id, const VoiceState& v) override;
    void updateVoice(VoiceId id, const VoiceState& v) override;
    void stopVoice(VoiceId id) override;
    void setListener(const ListenerState& l) override { listener = l; }

    std::map<VoiceId, VoiceState> voices;  // the voices playing now
    ListenerState listener;
    uint64_t started = 0;
    uint64_t stopped = 0;
};

}  // namespace engine
