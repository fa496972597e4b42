// Every sound started in a world, as the listener hears it when it starts: its clip, its level,
// how far from the listener it stands, and when.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/World.h"

namespace flowtest {

struct Heard {
    std::string clip;
    float level = 0;     // at the listener
    float distance = 0;  // from the listener, horizontally
    bool placed = false;
    bool oneShot = false;
    double at = 0;       // game seconds
};

struct SoundRecorder : engine::HeadlessAudioOutput {
    std::vector<Heard>* heard = nullptr;
    engine::World* world = nullptr;
    void startVoice(engine::VoiceId id, const engine::VoiceState& v) override {
        engine::HeadlessAudioOutput::startVoice(id, v);
        engine::Vec3 d = v.position - listener.position;
        d.y = 0;
        heard->push_back({v.clip ? v.clip->name : "", v.gain * engine::distanceGain(v, listener.position), glm::length(d),
                          v.spatialBlend >= 1, v.oneShot, world->time().time});
    }
};

// Makes `world` tell `heard` of every sound it starts from now on.
inline void recordSounds(engine::World& world, std::vector<Heard>& heard) {
    auto rec = std::make_unique<SoundRecorder>();
    rec->heard = &heard;
    rec->world = &world;
    engine::audio(world).setOutput(std::move(rec));
}

}  // namespace flowtest
