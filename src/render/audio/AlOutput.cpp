/*
 * Plays the audio model's voices through OpenAL, giving each sounding voice one source and each
 * clip one shared buffer. startVoice fetches the buffer and makes the source, updateVoice changes
 * it later, and both hand the voice's state to apply, which sets gain, pitch, place and pause.
 * apply reads the stored volumes and listener, so a change to the music or effects volume reaches
 * a playing voice at its next update. A null context_ marks silent output.
 */
#include "render/audio/AlOutput.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace render {

namespace {
// OpenAL is right-handed, the world left-handed: mirror Z on the way in.
void alVec(ALenum what, ALuint source, const engine::Vec3& p) { alSource3f(source, what, p.x, p.y, -p.z); }
}  // namespace

// device_ and context_ are set only once every step has succeeded, so a non-null context_ alone
// shows that OpenAL may be used.
AlOutput::AlOutput(const std::string& device) {
    ALCdevice* d = alcOpenDevice(device.empty() ? nullptr : device.c_str());
    if (!d) {
        engine::logWarning("no sound device could be opened; the game plays silently");
        return;
    }
    ALCcontext* c = alcCreateContext(d, nullptr);
    if (!c || !alcMakeContextCurrent(c)) {
        engine::logWarning("the sound device gives no context; the game plays silently");
        if (c) alcDestroyContext(c);
        alcCloseDevice(d);
        return;
    }
    device_ = d;
    context_ = c;
    // Attenuation is the model's (see the header); OpenAL only pans.
    alDistanceModel(AL_NONE);
}

AlOutput::~AlOutput() {
    if (!context_) return;
    // Sources go before buffers, since OpenAL refuses to delete a buffer still attached to a
    // source. The context is released before it is destroyed, and the device closes last.
    for (auto& [id, v] : voices_) {
        alSourceStop(v.source);
        alDeleteSources(1, &v.source);
    }
    for (auto& [clip, entry] : buffers_) alDeleteBuffers(1, &entry.second);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

void AlOutput::setVolumes(const OutputVolumes& v) {
    volumes_ = v;
    if (context_) alListenerf(AL_GAIN, std::clamp(v.master, 0.0f, 1.0f));
}

unsigned AlOutput::bufferFor(const engine::ClipPtr& clip) {
    if (auto it = buffers_.find(clip.get()); it != buffers_.end()) return it->second.second;
    ALuint b = 0;
    alGenBuffers(1, &b);
    const std::vector<int16_t> pcm = clip->pcm16();
    alBufferData(b, clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(), ALsizei(pcm.size() * sizeof(int16_t)), clip->sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &b);
        b = 0;
    }
    // A failed upload is stored too, as 0, so startVoice gives up on that clip from then on
    // instead of uploading it again.
    buffers_[clip.get()] = {clip, b};
    return b;
}

void AlOutput::apply(Voice& voice, const engine::VoiceState& v, bool first) {
    const ALuint s = voice.source;
    const bool placed = v.spatialBlend >= 0.5f;
    float gain = v.gain * (v.group == engine::AudioGroup::Music ? volumes_.music : volumes_.effects);
    if (placed) gain *= engine::distanceGain(v, listener_.present ? listener_.position : engine::Vec3(0));
    voice.gain = gain;
    alSourcef(s, AL_GAIN, std::max(0.0f, gain));
    alSourcef(s, AL_PITCH, std::clamp(v.pitch, 0.01f, 4.0f));
    // A voice that is not placed sits at the listener's own position, so it is heard centred
    // wherever the listener goes.
    alSourcei(s, AL_SOURCE_RELATIVE, placed ? AL_FALSE : AL_TRUE);
    if (placed) alVec(AL_POSITION, s, v.position);
    else alSource3f(s, AL_POSITION, 0, 0, 0);
    // Set only at the start: writing the offset again on an update would make the sound jump back.
    if (first) {
        alSourcei(s, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
        alSourcef(s, AL_SEC_OFFSET, float(v.offset));
    }
    // Playing a source that already plays restarts it, so play is called only at the start or on
    // leaving a pause. A voice that starts paused stays unheard until an update resumes it.
    if (v.paused && !voice.paused) alSourcePause(s);
    else if (!v.paused && (voice.paused || first)) alSourcePlay(s);
    voice.paused = v.paused;
}

void AlOutput::startVoice(engine::VoiceId id, const engine::VoiceState& v) {
    if (!context_ || !v.clip || v.clip->samples.empty()) return;
    stopVoice(id);
    const unsigned buffer = bufferFor(v.clip);
    if (!buffer) return;
    ALuint s = 0;
    // Clears an older error, so that the check below speaks for alGenSources alone.
    alGetError();
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) return;  // out of sources: this voice goes unheard
    alSourcei(s, AL_BUFFER, ALint(buffer));
    Voice& voice = voices_[id];
    voice.source = s;
    apply(voice, v, true);
}

void AlOutput::updateVoice(engine::VoiceId id, const engine::VoiceState& v) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    apply(it->second, v, false);
}

void AlOutput::stopVoice(engine::VoiceId id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    alSourceStop(it->second.source);
    alDeleteSources(1, &it->second.source);
    voices_.erase(it);
}

void AlOutput::setListener(const engine::ListenerState& l) {
    listener_ = l;
    if (!context_) return;
    const engine::Vec3 p = l.present ? l.position : engine::Vec3(0);
    alListener3f(AL_POSITION, p.x, p.y, -p.z);
    const engine::Vec3 f = l.present ? l.forward : engine::Vec3(0, 0, 1), u = l.present ? l.up : engine::Vec3(0, 1, 0);
    // Forward, then up, with Z mirrored as for positions: the default forward (0, 0, 1) becomes
    // (0, 0, -1).
    const ALfloat orientation[6] = {f.x, f.y, -f.z, u.x, u.y, -u.z};
    alListenerfv(AL_ORIENTATION, orientation);
}

unsigned AlOutput::sourceOf(engine::VoiceId id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? 0 : it->second.source;
}

float AlOutput::gainOf(engine::VoiceId id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? 0.0f : it->second.gain;
}

}  // namespace render
