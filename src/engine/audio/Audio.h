// The audio service: the model of what plays (sources, voices, the listener, the mixer) and
// the output it tells (AudioOutput.h). At the end of every frame voices advance by the frame's
// real time, finished ones end, and the output gets the new state.
//
// Clips come from the built-in library (Synth.h) plus any a world adds. Scene files that name a
// clip the library does not have ({"clip": "x"}) are refused: the service tells the content
// loader which names exist.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/World.h"

namespace engine {

class AudioService : public Service {
public:
    explicit AudioService(World& world);
    ~AudioService() override;

    // ---- clips ----
    // The clip of that name (made now if needed); null when unknown.
    ClipPtr clip(const std::string& name);
    ClipPtr clip(const ClipRef& r) { return clip(r.name); }
    bool hasClip(const std::string& name) const;
    // Length in seconds, -1 when unknown (built-in clips answer without being made).
    float clipLength(const std::string& name) const;
    // Adds a clip to this world only (tests, tools).
    void addClip(AudioClip c);

    AudioMixer& mixer() { return mixer_; }

    // Replaces the output (the desktop game's OpenAL); null restores the headless one.
    void setOutput(std::unique_ptr<AudioOutput> out);
    AudioOutput& output() { return *output_; }

    // ---- for sources ----
    void play(AudioSource& s);
    void playOneShot(AudioSource& s, const ClipRef& c, float volumeScale);
    void stop(AudioSource& s);
    bool isPlaying(const AudioSource& s) const;
    float time(const AudioSource& s) const;
    size_t voiceCount() const { return voices_.size(); }
    // The sounds started lately, oldest first (at most kStartedKept): what plays where, for the
    // captions. Serial numbers grow by one with every start, so a reader keeps the last it saw.
    struct Started {
        uint64_t serial = 0;
        Ref<AudioSource> source;
        std::string clip;
    };
    static constexpr size_t kStartedKept = 32;
    const std::deque<Started>& recentlyStarted() const { return started_; }
    void addListener(AudioListener& l);
    void removeListener(AudioListener& l);
    // Where the ears are: the first enabled listener's position; false when none is.
    bool listenerPosition(Vec3& out) const;

    // Game seconds since the active scene was built (while the service was there; infinity
    // when none was): a level's first moments, while what it placed settles, can be told from
    // the later ones.
    double sceneSeconds() const;

    void endFrame(float dt) override;
    void sceneLoaded() override;

private:
    struct Voice {
        VoiceId id = 0;
        Ref<AudioSource> source;
        ClipPtr clip;
        double position = 0;  // seconds into the clip
        float scale = 1;
        bool oneShot = false;
        bool started = false;  // the output has been told
        uint64_t startFrame = 0;
    };
    VoiceState stateOf(const Voice& v, const AudioSource& s) const;
    void stopVoice(size_t index);

    World& world_;
    std::shared_ptr<ClipLibrary> extra_;
    AudioMixer mixer_;
    std::unique_ptr<AudioOutput> output_;
    std::vector<Voice> voices_;
    std::vector<Ref<AudioListener>> listeners_;
    VoiceId nextId_ = 1;
    std::deque<Started> started_;
    uint64_t nextStarted_ = 1;
    double sceneStart_ = 0;
    bool sceneBuilt_ = false;
    void noteStarted(AudioSource& s, const std::string& clip);
};

// The world's audio service, added on first use.
AudioService& audio(World& w);

void registerAudioTypes(Registry& r);
void installAudio(World& w);

}  // namespace engine
