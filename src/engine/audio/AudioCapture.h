// What a player would hear, written down: an output that mixes every voice the model plays into
// a stereo stream (the model's distance gain, placed voices panned left or right of the
// listener), one frame of the game at a time, and writes it as a 16-bit WAV file. The headless
// runner uses it for --audio-out; nothing here reaches a sound card.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace engine {

class CaptureAudioOutput : public HeadlessAudioOutput {
public:
    explicit CaptureAudioOutput(int sampleRate = 22050) : rate_(sampleRate) {}

    void startVoice(VoiceId id, const VoiceState& v) override;
    void frameTime(double realSeconds) override { pending_ = realSeconds; }
    void endFrame() override;

    int sampleRate() const { return rate_; }
    // Interleaved left, right; -1..1 before the file's clipping.
    const std::vector<float>& samples() const { return mix_; }
    double seconds() const { return double(mix_.size() / 2) / double(rate_); }

    struct Start {
        double at;         // seconds into the stream
        std::string clip;
        float level;       // at the listener when it started (gain and distance)
        bool placed;
    };
    const std::vector<Start>& starts() const { return starts_; }

    // Writes the stream; false with the reason (naming the file) when it cannot.
    bool writeWav(const std::string& path, std::string& error) const;
    // Writes the list of starts, one a line: "12.35 s  step_wood_2  -18.4 dB  placed".
    bool writeStarts(const std::string& path, std::string& error) const;

private:
    int rate_;
    double pending_ = 0;
    double clock_ = 0;  // seconds of stream owed so far (fractions of a sample carry over)
    std::vector<float> mix_;
    std::vector<Start> starts_;
};

}  // namespace engine
