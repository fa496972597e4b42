// Sound clips: PCM samples (32-bit float, -1..1, mono or interleaved stereo) with their sample
// rate, and the library that names them. Every clip of the game is synthesised by our own code
// (Synth.h); none is read from a file.
//
// The built-in clips are listed up front (names and lengths are known without synthesising)
// and synthesised the first time their samples are asked for, once per process; the desktop
// front end calls ClipLibrary::synthesizeAll() at start-up so that nothing is made mid-game.
// Synthesis is deterministic: the same samples on every run and every machine.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int sampleRate = 22050;
    int channels = 1;              // 1 mono, 2 stereo (interleaved L R)
    std::vector<float> samples;    // frames × channels values in -1..1

    size_t frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
    // Length in seconds at normal pitch.
    float length() const { return sampleRate > 0 ? float(frames()) / float(sampleRate) : 0.0f; }
    // The samples as 16-bit integers (for outputs that take those).
    std::vector<int16_t> pcm16() const;
};

using ClipPtr = std::shared_ptr<const AudioClip>;

// Clips by name. The built-in ones come from the synthesiser; code may add more (tests, tools).
class ClipLibrary {
public:
    // The process-wide library holding the built-in clips.
    static ClipLibrary& builtin();

    bool contains(const std::string& name) const;
    // The clip, synthesised now if it was not yet; null for an unknown name.
    ClipPtr find(const std::string& name);
    // The length in seconds without synthesising (built-in clips know theirs); -1 if unknown.
    float length(const std::string& name) const;
    std::vector<std::string> names() const;

    void add(ClipPtr clip);
    // Names a clip that is made on first use; `seconds` must be the length it will have.
    void addLazy(std::string name, float seconds, std::function<AudioClip()> make);
    // Makes every clip not yet made (start-up of the desktop game).
    void synthesizeAll();

private:
    struct Entry {
        float seconds = 0;
        std::function<AudioClip()> make;
        ClipPtr clip;
    };
    mutable std::recursive_mutex mutex_;
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace engine
