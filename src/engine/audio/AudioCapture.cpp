/*
 * Mixes the voices the audio model reports into one growing stereo buffer and writes it out as a
 * WAV file, along with a text list of when each sound started. In each frame frameTime stores the
 * length, voices are started or updated, and endFrame extends the buffer and adds every audible
 * voice to the new stretch. Stream time comes from the game's frames and not from a device.
 */
#include "engine/audio/AudioCapture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>

namespace engine {

namespace {

// The clip's frame `f` (fractional: read between two frames) in channel `c`.
float sampleAt(const AudioClip& clip, double f, int c) {
    // f must lie in [0, frames), as the first read is not checked; endFrame sees to that. A frame
    // position of 2.25 gives frame 2 plus a quarter of the step to frame 3.
    const size_t n = clip.frames();
    const size_t i = size_t(f);
    const float w = float(f - double(i));
    const int ch = clip.channels;
    // A mono clip answers for either side with its one channel.
    const int k = std::min(c, ch - 1);
    const float a = clip.samples[i * size_t(ch) + size_t(k)];
    // The last frame has no successor and is blended with itself, also in a looping clip.
    const float b = i + 1 < n ? clip.samples[(i + 1) * size_t(ch) + size_t(k)] : a;
    return a + (b - a) * w;
}

// Low byte first, as WAV requires, whatever the byte order of the machine.
void put16(std::ofstream& o, uint16_t v) { o.put(char(v & 0xff)), o.put(char(v >> 8)); }
void put32(std::ofstream& o, uint32_t v) { put16(o, uint16_t(v & 0xffff)), put16(o, uint16_t(v >> 16)); }

}  // namespace

void CaptureAudioOutput::startVoice(VoiceId id, const VoiceState& v) {
    HeadlessAudioOutput::startVoice(id, v);
    const Vec3 ear = listener.present ? listener.position : Vec3(0);
    // pending_ is not yet part of clock_, so the time noted is where the stream will stand after
    // this frame.
    starts_.push_back({clock_ + pending_, v.clip ? v.clip->name : std::string(), v.gain * distanceGain(v, ear), v.spatialBlend > 0});
}

void CaptureAudioOutput::endFrame() {
    const size_t before = mix_.size() / 2;
    clock_ += pending_;
    pending_ = 0;
    // The length comes from the total time, so fractions are not lost. Frames of 1/64 s at 22050
    // Hz are 344.53 samples each and add 344, then 345.
    const size_t after = size_t(std::floor(clock_ * double(rate_)));
    if (after <= before) return;
    const size_t frames = after - before;
    mix_.resize(after * 2, 0.0f);
    const Vec3 ear = listener.present ? listener.position : Vec3(0);
    // Without a listener the ears are at the origin with +X to the right.
    const Vec3 right = listener.present ? glm::normalize(glm::cross(listener.up, listener.forward)) : Vec3(1, 0, 0);
    for (const auto& [id, v] : voices) {
        if (v.paused || !v.clip || v.clip->frames() == 0) continue;
        const AudioClip& clip = *v.clip;
        const float gain = v.gain * distanceGain(v, ear);
        if (gain <= 0) continue;
        // Equal-power panning by how far to the side the voice stands, as much as it is placed.
        float pan = 0;
        if (v.spatialBlend > 0) {
            const Vec3 d = v.position - ear;
            const float len = glm::length(d);
            // A voice almost at the ear has no usable direction and stays in the centre.
            if (len > 1e-3f) pan = std::clamp(glm::dot(d / len, right), -1.0f, 1.0f) * std::min(v.spatialBlend, 1.0f);
        }
        // Maps pan from -1..1 to an angle from 0 to 90 degrees. The factor 1.414 makes a centred
        // voice keep its gain on both sides; fully right gives 0 and 1.414 times the gain.
        const float angle = (pan + 1) * 0.25f * 3.14159265f;
        const float gl = gain * std::cos(angle) * 1.41421356f, gr = gain * std::sin(angle) * 1.41421356f;
        const double len = double(clip.frames());
        // Clip frames per output frame: a 44100 Hz clip at pitch 1.5 in a 22050 Hz stream steps by
        // 3.
        const double step = double(clip.sampleRate) / double(rate_) * double(std::abs(v.pitch));
        // Taken afresh from the model's offset each frame, so the mix cannot drift away from the
        // model.
        double f = v.offset * double(clip.sampleRate);
        for (size_t k = 0; k < frames; ++k, f += step) {
            if (f >= len) {
                if (!v.loop) break;
                f = std::fmod(f, len);
            }
            const size_t o = (before + k) * 2;
            if (clip.channels >= 2) {
                mix_[o] += sampleAt(clip, f, 0) * gl;
                mix_[o + 1] += sampleAt(clip, f, 1) * gr;
            } else {
                const float s = sampleAt(clip, f, 0);
                mix_[o] += s * gl;
                mix_[o + 1] += s * gr;
            }
        }
    }
}

bool CaptureAudioOutput::writeWav(const std::string& path, std::string& error) const {
    std::ofstream o(path, std::ios::binary | std::ios::trunc);
    if (!o) return error = "cannot write the sound file '" + path + "'", false;
    const uint32_t data = uint32_t(mix_.size() * 2);
    o.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36.
    put32(o, 36 + data);
    o.write("WAVEfmt ", 8);
    put32(o, 16);
    put16(o, 1);  // PCM
    put16(o, 2);
    put32(o, uint32_t(rate_));
    put32(o, uint32_t(rate_) * 4);
    put16(o, 4);
    put16(o, 16);
    o.write("data", 4);
    put32(o, data);
    // Clamped before the conversion, so a loud sum of voices clips at full scale and does not wrap
    // round.
    for (float s : mix_) put16(o, uint16_t(int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
    // Pushes out buffered bytes so that the test below also catches a write that fails late.
    o.flush();
    if (!o) return error = "cannot write the sound file '" + path + "'", false;
    return true;
}

}  // namespace engine

namespace engine {

bool CaptureAudioOutput::writeStarts(const std::string& path, std::string& error) const {
    std::ofstream o(path, std::ios::trunc);
    if (!o) return error = "cannot write the list of sounds '" + path + "'", false;
    char line[256];
    for (const Start& s : starts_) {
        // Silence has no logarithm and is listed as -80 dB; a level of 0.1 gives -20 dB.
        const float dB = s.level > 0 ? 20 * std::log10(s.level) : -80.0f;
        std::snprintf(line, sizeof line, "%8.2f s  %-22s %6.1f dB  %s\n", s.at, s.clip.c_str(), std::max(dB, -80.0f),
                      s.placed ? "placed" : "flat");
        o << line;
    }
    o.flush();
    if (!o) return error = "cannot write the list of sounds '" + path + "'", false;
    return true;
}

}  // namespace engine
