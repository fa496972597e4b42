/*
 * Refills the player's crystals to three on touch, plays the clip and can then remove itself.
 */
#include "game/interaction/HelthPlussBig.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/state/AllScore.h"

namespace game {

void HelthPlussBig::onCreate() {
    if (engine::SceneObject* o = _ForView.get()) o->setActive(false);
    _asurs = getComponent<engine::AudioSource>();
    if (engine::AudioSource* s = _asurs.get()) s->clip = _auCristal;
}

void HelthPlussBig::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag("Player") || AllScore::CurentPlayerHelth > 2) return;
    // From 1 the loop runs twice and ends at 3; the isPlaying test keeps a later pass from
    // restarting the clip.
    while (AllScore::CurentPlayerHelth < 3) {
        ++AllScore::CurentPlayerHelth;
        if (engine::AudioSource* s = _asurs.get(); s && !s->isPlaying()) s->Play();
    }
    if (_destroyOn) world().destroy(object(), 0.2f);
}

}  // namespace game
