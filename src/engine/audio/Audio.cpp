/*
 * Keeps the list of sounding voices and tells an output about them. play and playOneShot only
 * append a voice; endFrame walks the list, drops voices that are finished or have lost their
 * source, advances the others and starts or updates each on the output. A voice's started flag
 * says whether the output knows its id, so stops are sent only for voices it was told of. Clip
 * names are looked up in the world's own library first, then in the built-in one.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Content.h"

namespace engine {

AudioService::AudioService(World& world)
    : world_(world), extra_(std::make_shared<ClipLibrary>()), output_(std::make_unique<HeadlessAudioOutput>()) {
    // Scene files may only name clips that exist. The checker keeps the libraries alive itself:
    // the loader may outlive this world.
    if (auto* loader = dynamic_cast<ContentLoader*>(world.content())) {
        // The copied pointer shares the library, so clips added later through addClip are accepted
        // as well.
        std::shared_ptr<ClipLibrary> extra = extra_;
        loader->setAssetChecker(AssetName::Clip, [extra](const std::string& name) {
            return extra->contains(name) || ClipLibrary::builtin().contains(name);
        });
    }
}

AudioService::~AudioService() {
    for (const auto& v : voices_)
        if (v.started) output_->stopVoice(v.id);
}

ClipPtr AudioService::clip(const std::string& name) {
    if (name.empty()) return nullptr;
    // The world's own clips come first, so an added clip hides a built-in one of the same name.
    // clipLength follows the same order and must stay in step.
    if (ClipPtr c = extra_->find(name)) return c;
    return ClipLibrary::builtin().find(name);
}

bool AudioService::hasClip(const std::string& name) const {
    return extra_->contains(name) || ClipLibrary::builtin().contains(name);
}

float AudioService::clipLength(const std::string& name) const {
    if (extra_->contains(name)) return extra_->length(name);
    return ClipLibrary::builtin().length(name);
}

void AudioService::addClip(AudioClip c) { extra_->add(std::make_shared<AudioClip>(std::move(c))); }

void AudioService::setOutput(std::unique_ptr<AudioOutput> out) {
    // Clearing started makes the next endFrame start these voices on the new output. They go on
    // from their current position, since the state carries it as the offset.
    for (auto& v : voices_)
        if (v.started) output_->stopVoice(v.id), v.started = false;
    output_ = out ? std::move(out) : std::make_unique<HeadlessAudioOutput>();
}

// ---- sources ----

void AudioService::play(AudioSource& s) {
    // Walks backwards because stopVoice erases: the indices still to be visited do not shift.
    // One-shots of the same source keep sounding.
    for (size_t i = voices_.size(); i-- > 0;)
        if (voices_[i].source.get() == &s && !voices_[i].oneShot) stopVoice(i);
    // Cleared before the clip is looked up, so play ends a pause even when there is no clip to
    // start.
    s.paused_ = false;
    ClipPtr c = clip(s.clip);
    if (!c) {
        if (s.clip) logWarning("AudioSource on '", s.object().path(), "': no clip '", s.clip.name, "'");
        return;
    }
    Voice v;
    v.id = nextId_++;
    v.source = Ref<AudioSource>(&s);
    v.clip = std::move(c);
    // Lets endFrame recognise a voice begun in the same frame, so that it reaches the output at
    // offset 0.
    v.startFrame = world_.time().frameCount;
    voices_.push_back(std::move(v));
    noteStarted(s, s.clip.name);
}

// Stops nothing, so one-shots of a source may overlap each other and its main voice. The paused
// flag is left alone: on a paused source the new voice waits at its start.
void AudioService::playOneShot(AudioSource& s, const ClipRef& r, float volumeScale) {
    ClipPtr c = clip(r);
    if (!c) {
        logWarning("AudioSource on '", s.object().path(), "': PlayOneShot: no clip '", r.name, "'");
        return;
    }
    Voice v;
    v.id = nextId_++;
    v.source = Ref<AudioSource>(&s);
    v.clip = std::move(c);
    v.scale = volumeScale;
    v.oneShot = true;
    v.startFrame = world_.time().frameCount;
    voices_.push_back(std::move(v));
    noteStarted(s, r.name);
}

void AudioService::noteStarted(AudioSource& s, const std::string& clip) {
    // Serials are not reused when old entries are dropped, so a reader can tell that it missed
    // some: after 40 starts the deque holds 9 to 40.
    started_.push_back({nextStarted_++, Ref<AudioSource>(&s), clip});
    while (started_.size() > kStartedKept) started_.pop_front();
}

void AudioService::stop(AudioSource& s) {
    for (size_t i = voices_.size(); i-- > 0;)
        if (voices_[i].source.get() == &s) stopVoice(i);
}

// One-shots count here, while time looks only at the main voice. With just a one-shot sounding,
// this is true and time is 0.
bool AudioService::isPlaying(const AudioSource& s) const {
    if (s.paused_) return false;
    for (const auto& v : voices_)
        if (v.source.get() == &s) return true;
    return false;
}

float AudioService::time(const AudioSource& s) const {
    for (const auto& v : voices_)
        if (v.source.get() == &s && !v.oneShot) return float(v.position);
    return 0;
}

// Later voices move down one place, so a loop going forwards must look at the same index again.
void AudioService::stopVoice(size_t index) {
    if (voices_[index].started) output_->stopVoice(voices_[index].id);
    voices_.erase(voices_.begin() + std::ptrdiff_t(index));
}

void AudioService::addListener(AudioListener& l) {
    // A listener added again keeps its place. The order matters, as the first enabled listener is
    // the one that hears.
    for (const auto& r : listeners_)
        if (r.get() == &l) return;
    listeners_.emplace_back(&l);
}

void AudioService::removeListener(AudioListener& l) {
    std::erase_if(listeners_, [&](const Ref<AudioListener>& r) { return !r || r.get() == &l; });
}

bool AudioService::listenerPosition(Vec3& out) const {
    for (const auto& r : listeners_)
        if (const AudioListener* l = r.get(); l && l->isActiveAndEnabled()) {
            out = l->transform().position();
            return true;
        }
    return false;
}

VoiceState AudioService::stateOf(const Voice& v, const AudioSource& s) const {
    VoiceState st;
    st.clip = v.clip;
    st.loop = !v.oneShot && s.loop;
    st.paused = s.paused_;
    st.pitch = s.pitch;
    // A muted source sends gain 0 but its voices still advance, so unmuting comes in partway
    // through the clip. A negative volume counts as 0. Volume 0.5, scale 0.8 and group gain 0.5
    // give 0.2.
    st.gain = s.mute ? 0.0f : std::max(0.0f, s.volume) * v.scale * mixer_.groupGain(s.output);
    st.offset = v.position;
    st.spatialBlend = s.spatialBlend;
    st.position = s.transform().position();
    st.minDistance = s.minDistance;
    st.maxDistance = s.maxDistance;
    st.rolloff = s.rolloffMode;
    st.group = s.output;
    st.oneShot = v.oneShot;
    return st;
}

void AudioService::endFrame(float) {
    const double real = world_.time().unscaledDeltaTime;
    const uint64_t frame = world_.time().frameCount;

    // The frame's length goes out before any voice and the output's endFrame comes last.
    // CaptureAudioOutput depends on this order: it dates starts with the length and mixes at the
    // end.
    output_->frameTime(real);
    ListenerState ls;
    // Dropping dead references first lets the loop below use each pointer without a test.
    std::erase_if(listeners_, [](const Ref<AudioListener>& r) { return !r; });
    for (const auto& r : listeners_) {
        AudioListener* l = r.get();
        if (!l->isActiveAndEnabled()) continue;
        const Transform& t = l->transform();
        ls.present = true;
        ls.position = t.position();
        ls.forward = t.forward();
        ls.up = t.up();
        break;
    }
    output_->setListener(ls);

    for (size_t i = 0; i < voices_.size();) {
        Voice& v = voices_[i];
        AudioSource* s = v.source.get();
        // A removed source ends all its voices, looping ones too. The index stays put because the
        // next voice has moved into this slot.
        if (!s || s->isRemoved()) {
            stopVoice(i);
            continue;
        }
        // A voice started during this frame starts counting from the next one.
        if (v.startFrame != frame && !s->paused_) {
            // Only the size of the pitch counts, so -2 advances like 2: a frame of 0.016 s moves
            // the position by 0.032 s. At pitch 0 the voice never gets to its end.
            v.position += real * std::abs(double(s->pitch));
            const double len = v.clip->length();
            // The small margin absorbs rounding in the summed frame times, which could otherwise
            // keep a finished voice for one more frame.
            if (v.position >= len - 1e-6) {
                // A clip of length 0 ends even when looping, since std::fmod by 0 gives no usable
                // position.
                if (!v.oneShot && s->loop && len > 0) {
                    // Keeps the overshoot so that loops stay in time: 1.03 s in a clip of 1 s
                    // becomes 0.03 s.
                    v.position = std::fmod(v.position, len);
                } else {
                    stopVoice(i);
                    continue;
                }
            }
        }
        const VoiceState st = stateOf(v, *s);
        if (!v.started) {
            output_->startVoice(v.id, st);
            v.started = true;
        } else {
            output_->updateVoice(v.id, st);
        }
        ++i;
    }
    output_->endFrame();
}

void AudioService::sceneLoaded() {
    sceneStart_ = world_.time().time;
    sceneBuilt_ = true;
}

double AudioService::sceneSeconds() const {
    return sceneBuilt_ ? world_.time().time - sceneStart_ : std::numeric_limits<double>::infinity();
}

AudioService& audio(World& w) {
    if (AudioService* s = w.service<AudioService>()) return *s;
    return w.addService<AudioService>(w);
}

// Called for the effect of creating the service, which also gives a ContentLoader its check of
// clip names.
void installAudio(World& w) { audio(w); }

// ---- registration ----

namespace {

void describeSource(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("mute", &AudioSource::mute)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .field("rolloffMode", &AudioSource::rolloffMode)
        .field("output", &AudioSource::output);
    t.readOnly("isPlaying", "bool", [](const AudioSource& s) { return s.isPlaying(); });
    t.readOnly("time", "float", [](const AudioSource& s) { return s.time(); });
    t.op("Play", &AudioSource::Play)
        .op("PlayOneShot", &AudioSource::PlayOneShotByName)
        .op("PlayClip", &AudioSource::PlayClip)
        .op("Stop", &AudioSource::Stop)
        .op("Pause", &AudioSource::Pause)
        .op("UnPause", &AudioSource::UnPause);
}

}  // namespace

void registerAudioTypes(Registry& r) {
    r.enumeration<AudioGroup>("audio group", {{"Effects", AudioGroup::Effects}, {"Music", AudioGroup::Music}});
    r.enumeration<AudioRolloff>("rolloff mode", {{"Logarithmic", AudioRolloff::Logarithmic}, {"Linear", AudioRolloff::Linear}});
    r.type<AudioSource>("AudioSource", describeSource);
    r.type<AudioListener>("AudioListener");
}

}  // namespace engine
