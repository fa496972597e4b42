// The game's sounds, made by code: footsteps on several surfaces, hums, screams, creaks, door
// squeaks, the clock's chimes, the danger theme, drones, breathing, heartbeats, pick-ups,
// clicks, monster voices and trap noises. Each clip is a small recipe of noise, oscillators,
// filters and envelopes with a fixed seed, so it comes out the same on every run.
//
// Loops (hums, drones, breathing, heartbeats, the danger theme, the ticking clock) end where
// they begin and can play with `loop` without a click.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// The sample rate of every built-in clip.
inline constexpr int kSynthRate = 22050;

struct BuiltinClipInfo {
    std::string name;
    float seconds;
    bool loop;  // made to be played looping
};

// Every built-in clip with its length, in a fixed order.
const std::vector<BuiltinClipInfo>& builtinClips();
// Synthesises one built-in clip now; an empty clip for an unknown name.
AudioClip synthesizeClip(const std::string& name);
// Lists the built-in clips in a library (each made on first use).
void addBuiltinClips(ClipLibrary& lib);

}  // namespace engine
