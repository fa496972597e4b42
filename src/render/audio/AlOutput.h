// The sound card: the audio model's voices played through OpenAL. Each voice is one OpenAL
// source; each clip is uploaded once as a 16-bit buffer. Distance follows the model exactly:
// OpenAL's own attenuation is off and the model's distance gain is applied here, while OpenAL
// places the sound left or right of the listener. Without a sound device the output is silent
// and the game goes on.
#pragma once

#include <map>
#include <string>

#include "engine/audio/AudioOutput.h"

namespace render {

struct OutputVolumes {
    float master = 1, music = 1, effects = 1;  // 0..1, the desktop settings
};

class AlOutput : public engine::AudioOutput {
public:
    // `device` empty: the system's default device.
    explicit AlOutput(const std::string& device = {});
    ~AlOutput() override;
    AlOutput(const AlOutput&) = delete;
    AlOutput& operator=(const AlOutput&) = delete;

    bool silent() const { return context_ == nullptr; }
    void setVolumes(const OutputVolumes& v);

    void startVoice(engine::VoiceId id, const engine::VoiceState& v) override;
    void updateVoice(engine::VoiceId id, const engine::VoiceState& v) override;
    void stopVoice(engine::VoiceId id) override;
    void setListener(const engine::ListenerState& l) override;

    // For tests: the OpenAL source of a voice (0 when none) and the gain it was given.
    unsigned sourceOf(engine::VoiceId id) const;
    float gainOf(engine::VoiceId id) const;
    size_t voiceCount() const { return voices_.size(); }

private:
    struct Voice {
        unsigned source = 0;
        bool paused = false;
        float gain = 0;
    };
    unsigned bufferFor(const engine::ClipPtr& clip);
    void apply(Voice& voice, const engine::VoiceState& v, bool first);

    void* device_ = nullptr;   // ALCdevice
    void* context_ = nullptr;  // ALCcontext
    std::map<const engine::AudioClip*, std::pair<engine::ClipPtr, unsigned>> buffers_;
    std::map<engine::VoiceId, Voice> voices_;
    engine::ListenerState listener_;
    OutputVolumes volumes_;
};

}  // namespace render
