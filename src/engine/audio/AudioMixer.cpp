/*
 * Keeps the two exposed levels in decibels in one small array, found by name or by group, and
 * turns them into linear gain only when a group's gain is asked for.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"

namespace engine {

bool AudioMixer::SetFloat(std::string_view name, float dB) {
    for (auto& p : params_)
        if (name == p.name) {
            // A NaN would pass through clamp, so any non-finite level, even plus infinity, becomes
            // silence.
            p.dB = std::isfinite(dB) ? std::clamp(dB, -80.0f, 20.0f) : -80.0f;
            return true;
        }
    logWarning("audio mixer: no exposed parameter '", name, "' (MusikVol, SoundEffectVoll)");
    return false;
}

bool AudioMixer::GetFloat(std::string_view name, float& dB) const {
    for (const auto& p : params_)
        if (name == p.name) return dB = p.dB, true;
    return false;
}

float AudioMixer::groupGain(AudioGroup g) const {
    for (const auto& p : params_)
        if (p.group == g) return dbToGain(p.dB);
    return 1;
}

std::vector<std::string> AudioMixer::parameterNames() const {
    std::vector<std::string> out;
    for (const auto& p : params_) out.emplace_back(p.name);
    return out;
}

float AudioMixer::dbToGain(float dB) {
    // Written as a negated test so that NaN also gives 0. Worked: -20 dB gives 0.1, +20 dB gives
    // 10.
    if (!(dB > -80.0f)) return 0;
    return std::pow(10.0f, std::min(dB, 20.0f) / 20.0f);
}

AudioMixer* AudioMixerRef::get(World& w) const {
    if (name.empty()) return nullptr;
    return &audio(w).mixer();
}

}  // namespace engine
