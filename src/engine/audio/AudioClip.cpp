/*
 * Stores clips by name and converts float samples to 16-bit ones. An entry holds either a ready
 * clip or a stated length with a function that makes the clip on the first find. One mutex per
 * library guards every access to its entries.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Synth.h"

namespace engine {

std::vector<int16_t> AudioClip::pcm16() const {
    std::vector<int16_t> out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        out[i] = int16_t(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    return out;
}

ClipLibrary& ClipLibrary::builtin() {
    static ClipLibrary* lib = [] {
        auto* l = new ClipLibrary();  // lives for the process: outputs may hold its clips to the end
        addBuiltinClips(*l);
        return l;
    }();
    return *lib;
}

bool ClipLibrary::contains(const std::string& name) const {
    std::lock_guard lock(mutex_);
    return entries_.count(name) != 0;
}

ClipPtr ClipLibrary::find(const std::string& name) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(name);
    if (it == entries_.end()) return nullptr;
    Entry& e = it->second;
    // Made while the lock is held, so two threads asking at once get the same clip and the second
    // waits. The result is kept, and its name is set to the key.
    if (!e.clip && e.make) {
        auto c = std::make_shared<AudioClip>(e.make());
        c->name = name;
        e.clip = std::move(c);
    }
    return e.clip;
}

float ClipLibrary::length(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(name);
    if (it == entries_.end()) return -1;
    // The stated length answers until the clip is made, then the real one does.
    return it->second.clip ? it->second.clip->length() : it->second.seconds;
}

std::vector<std::string> ClipLibrary::names() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& [n, e] : entries_) out.push_back(n);
    return out;
}

void ClipLibrary::add(ClipPtr clip) {
    std::lock_guard lock(mutex_);
    Entry e;
    // The clip must not be null. An entry of the same name is replaced, while holders of the old
    // clip keep it.
    e.seconds = clip->length();
    e.clip = clip;
    entries_[clip->name] = std::move(e);
}

void ClipLibrary::addLazy(std::string name, float seconds, std::function<AudioClip()> make) {
    std::lock_guard lock(mutex_);
    Entry e;
    e.seconds = seconds;
    e.make = std::move(make);
    entries_[std::move(name)] = std::move(e);
}

void ClipLibrary::synthesizeAll() {
    // names returns a copy and gives up the lock before find takes it again.
    for (const auto& n : names()) find(n);
}

}  // namespace engine
