/*
 * Plays the level's danger clip and hour chimes through one audio source, looked up on first use
 * and then kept.
 */
#include "game/menu/ALLAudio.h"

#include "engine/core/World.h"

namespace game {

engine::AudioSource* ALLAudio::source() {
    if (!_aSurse) _aSurse = getComponent<engine::AudioSource>();
    return _aSurse.get();
}

void ALLAudio::onStart() {
    source();
    _scene = world().activeScene();
    TestScene = _scene;
}

// Meant for repeated calls: a clip starts only while the source is silent, so it does not overlap
// itself.
void ALLAudio::DengClip() {
    engine::AudioSource* s = source();
    if (!s) return;
    if (!audioDangeros) {
        s->Stop();
    } else if (!s->isPlaying() && _DengerClip) {
        s->PlayOneShot(_DengerClip);
    }
}

// An hour outside the list, or one with an empty slot, plays nothing.
void ALLAudio::ClockChime(int hour) {
    if (hour < 0 || size_t(hour) >= _clockchime.size() || !_clockchime[size_t(hour)]) return;
    if (engine::AudioSource* s = source()) s->PlayOneShot(_clockchime[size_t(hour)]);
}

}  // namespace game
