/*
 * Counts down to the next call, then moves the object near the listener and plays a clip from
 * there. One random generator supplies gaps, positions and clips in a single sequence, so an extra
 * draw anywhere shifts those that follow.
 */
#include "game/sound/AmbientCalls.h"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/audio/Audio.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace game {

void AmbientCalls::onStart() {
    _source = getComponent<engine::AudioSource>();
    uint64_t h = 1469598103934665603ull;  // FNV-1a of the object's path
    for (char c : object().path()) h = (h ^ uint8_t(c)) * 1099511628211ull;
    // The same path gives the same seed, so an object repeats its sequence of draws at each start.
    _rng.reseed(h);
    nextCall = _firstCall >= 0 ? _firstCall : _rng.range(_minGap, _maxGap);
}

void AmbientCalls::onUpdate() {
    nextCall -= world().time().deltaTime;
    if (nextCall > 0) return;
    // An ambience faded out keeps its beat but makes no sound.
    if (share > 0.001f) Call();
    // The max() keeps the range in order: with _minGap 8 and _maxGap 5 it runs from 8 to 8.
    nextCall = _rng.range(_minGap, std::max(_minGap, _maxGap));
}

void AmbientCalls::Call() {
    engine::AudioSource* s = _source.get();
    if (!s || _clips.empty()) return;
    engine::Random& rnd = _rng;
    engine::Vec3 centre = transform().position();
    engine::audio(world()).listenerPosition(centre);
    const float angle = rnd.range(0.0f, 2 * std::numbers::pi_v<float>);
    const float d = rnd.range(_minDistance, std::max(_minDistance, _maxDistance));
    // The distance is measured flat and the height comes on top: angle 0, d 20 and _height 3 give
    // an offset of (20, 3, 0).
    transform().setPosition(centre + engine::Vec3(std::cos(angle) * d, _height, std::sin(angle) * d));
    int i = rnd.range(0, int(_clips.size()));
    // A repeat moves on to the next clip, wrapping at the end: of three clips, 2 after 2 becomes
    // 0.
    if (_clips.size() > 1 && i == _last) i = (i + 1) % int(_clips.size());
    _last = i;
    s->PlayOneShot(_clips[size_t(i)], _volume * share);
    ++calls;
}

void describeAmbientCalls(engine::Registry& r) {
    r.type<AmbientCalls>("AmbientCalls", [](engine::TypeBuilder<AmbientCalls>& t) {
        t.field("_clips", &AmbientCalls::_clips)
            .field("_minGap", &AmbientCalls::_minGap)
            .field("_maxGap", &AmbientCalls::_maxGap)
            .field("_firstCall", &AmbientCalls::_firstCall)
            .field("_minDistance", &AmbientCalls::_minDistance)
            .field("_maxDistance", &AmbientCalls::_maxDistance)
            .field("_height", &AmbientCalls::_height)
            .field("_volume", &AmbientCalls::_volume)
            .field("share", &AmbientCalls::share)
            .field("calls", &AmbientCalls::calls)
            .field("nextCall", &AmbientCalls::nextCall)
            .op("Call", &AmbientCalls::Call);
    });
}

}  // namespace game
