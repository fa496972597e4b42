// The master mixer: two groups (music, effects) whose levels are exposed by name, in decibels:
// "MusikVol" (music) and "SoundEffectVoll" (effects). 0 dB is full level, -80 dB and below is
// silent; levels may go up to +20 dB.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/TypeInfo.h"

namespace engine {

class World;

enum class AudioGroup { Effects, Music };

class AudioMixer {
public:
    // Sets an exposed level; false (with a warning) for a name the mixer does not expose.
    bool SetFloat(std::string_view name, float dB);
    // Reads an exposed level; false for an unknown name.
    bool GetFloat(std::string_view name, float& dB) const;
    // The linear gain of a group (0..10).
    float groupGain(AudioGroup g) const;
    std::vector<std::string> parameterNames() const;

    // 10^(dB/20); 0 at -80 dB and below.
    static float dbToGain(float dB);

private:
    struct Exposed {
        const char* name;
        AudioGroup group;
        float dB;
    };
    Exposed params_[2] = {{"MusikVol", AudioGroup::Music, 0.0f}, {"SoundEffectVoll", AudioGroup::Effects, 0.0f}};
};

// A designer field naming the mixer (the game has one, "Master"): "_mastmixer": "Master".
struct AudioMixerRef {
    std::string name;
    explicit operator bool() const { return !name.empty(); }
    // The world's mixer, or null when unset.
    AudioMixer* get(World& w) const;
};

template <> struct FieldCodec<AudioMixerRef> {
    static constexpr const char* name = "audio mixer";
    static Value get(const AudioMixerRef& m) { return m.name.empty() ? Value{} : Value(m.name); }
    static std::string set(AudioMixerRef& out, const Value& v, DecodeContext&) {
        if (v.isNull()) return out.name.clear(), "";
        if (!v.isString()) return detail::expected("the mixer's name \"Master\"", v);
        if (v.string() != "Master") return "unknown audio mixer '" + v.string() + "' (the game has one: \"Master\")";
        out.name = v.string();
        return {};
    }
};

}  // namespace engine
