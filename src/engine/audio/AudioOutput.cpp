/*
 * Computes how much a voice is attenuated by distance, and records the voices an output is told
 * about without playing them.
 */
#include "engine/audio/AudioOutput.h"

#include <algorithm>

namespace engine {

float distanceGain(const VoiceState& v, const Vec3& listener) {
    if (v.spatialBlend <= 0) return 1;
    const float d = glm::length(v.position - listener);
    // These floors keep both divisions defined: if maxD equals minD, the linear tests catch it
    // first.
    const float minD = std::max(v.minDistance, 1e-3f);
    const float maxD = std::max(v.maxDistance, minD);
    float g;
    if (v.rolloff == AudioRolloff::Linear) {
        g = d <= minD ? 1.0f : d >= maxD ? 0.0f : 1.0f - (d - minD) / (maxD - minD);
    } else {
        g = minD / std::clamp(d, minD, maxD);
    }
    const float blend = std::min(v.spatialBlend, 1.0f);
    // With g 0.5 and blend 0.5 the result is 0.75.
    return 1 + (g - 1) * blend;
}

void HeadlessAudioOutput::startVoice(VoiceId id, const VoiceState& v) {
    voices[id] = v;
    ++started;
}

void HeadlessAudioOutput::updateVoice(VoiceId id, const VoiceState& v) {
    if (auto it = voices.find(id); it != voices.end()) it->second = v;
}

void HeadlessAudioOutput::stopVoice(VoiceId id) {
    if (voices.erase(id)) ++stopped;
}

}  // namespace engine
