/*
 * Forwards a source's or listener's calls to the world's AudioService, which does the playing; the
 * component itself holds only settings and the pause flag.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/core/World.h"

namespace engine {

void AudioSource::Play() {
    if (!isActiveAndEnabled()) return;
    audio(world()).play(*this);
}

void AudioSource::PlayOneShot(const ClipRef& c, float volumeScale) {
    if (!isActiveAndEnabled()) return;
    audio(world()).playOneShot(*this, c, volumeScale);
}

void AudioSource::PlayClip(const std::string& name) {
    // The clip stays set even if the source is disabled and Play returns at once.
    clip = ClipRef{name};
    Play();
}

void AudioSource::Stop() {
    // A pause must not outlive the sounds it held, or the next Play would start paused.
    paused_ = false;
    if (auto* s = world().service<AudioService>()) s->stop(*this);
}

void AudioSource::Pause() { paused_ = true; }
void AudioSource::UnPause() { paused_ = false; }

bool AudioSource::isPlaying() const {
    const auto* s = world().service<AudioService>();
    return s && s->isPlaying(*this);
}

float AudioSource::time() const {
    const auto* s = world().service<AudioService>();
    return s ? s->time(*this) : 0.0f;
}

float AudioSource::clipLength() const {
    if (!clip) return 0;
    const float len = audio(world()).clipLength(clip.name);
    // The service reports an unknown clip as a negative length; callers see 0.
    return len < 0 ? 0.0f : len;
}

void AudioSource::onEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::onDisable() { Stop(); }

void AudioListener::onEnable() { audio(world()).addListener(*this); }

void AudioListener::onDisable() {
    if (auto* s = world().service<AudioService>()) s->removeListener(*this);
}

}  // namespace engine
