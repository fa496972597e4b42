/*
 * Ramps one audio source's volume up or down a little each frame, starting playback when the music
 * is wanted and stopping it once the volume has reached 0.
 */
#include "game/sound/MenuMusic.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace game {

void MenuMusic::onStart() {
    _source = getComponent<engine::AudioSource>();
    if (engine::AudioSource* s = _source.get()) s->volume = 0;
}

void MenuMusic::onUpdate() {
    engine::AudioSource* s = _source.get();
    if (!s) return;
    const float dt = world().time().unscaledDeltaTime;
    // A pending load already counts as leaving, so the fade-out begins before the scene changes.
    const bool wanted = world().activeScene() == _menuScene && !world().sceneLoadPending();
    if (wanted) {
        if (!s->isPlaying()) s->Play();
        // With _volume 0.6, _fadeIn 2.5 and a 0.1 s frame each step is 0.024, so full level takes
        // 25 frames. The 0.01 floor prevents a division by zero.
        s->volume = std::min(_volume, s->volume + _volume * dt / std::max(_fadeIn, 0.01f));
    } else if (s->isPlaying()) {
        s->volume = std::max(0.0f, s->volume - _volume * dt / std::max(_fadeOut, 0.01f));
        if (s->volume <= 0) s->Stop();
    }
}

float MenuMusic::heard() const {
    const engine::AudioSource* s = _source.get();
    if (!s || !s->isPlaying() || s->mute) return 0;
    return s->volume * engine::audio(world()).mixer().groupGain(s->output);
}

void describeMenuMusic(engine::Registry& r) {
    r.type<MenuMusic>("MenuMusic", [](engine::TypeBuilder<MenuMusic>& t) {
        t.field("_menuScene", &MenuMusic::_menuScene)
            .field("_volume", &MenuMusic::_volume)
            .field("_fadeIn", &MenuMusic::_fadeIn)
            .field("_fadeOut", &MenuMusic::_fadeOut);
        t.readOnly("heard", "float", [](const MenuMusic& m) { return m.heard(); });
    });
}

}  // namespace game
