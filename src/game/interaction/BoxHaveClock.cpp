/*
 * Counts delivered details in the per-level list kept by AllScore; the component itself holds just
 * the number read at creation. A detail entering the trigger is filtered, sets off the effects,
 * raises the current level's entry, refreshes the text and is destroyed last.
 */
#include "game/interaction/BoxHaveClock.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Effects.h"
#include "engine/ui/Text.h"
#include "game/interaction/InventDoorKeys.h"
#include "game/interaction/Item.h"
#include "game/level/ZadanieEchLevelNewVar.h"
#include "game/state/AllScore.h"

namespace game {

namespace {
// Null when there is no list or the level index lies outside it; the callers then show 0 and count
// nothing.
int* deliveredSlot() {
    const int i = AllScore::_LevelIndex;
    if (!AllScore::_leveldetaleGet || i < 0 || size_t(i) >= AllScore::_leveldetaleGet->size()) return nullptr;
    return &(*AllScore::_leveldetaleGet)[size_t(i)];
}
}  // namespace

void BoxHaveClock::show(int got) {
    if (engine::Text* t = _detaleCol.get()) t->text = std::to_string(got) + "/" + std::to_string(_DetalOnLevel);
}

void BoxHaveClock::onCreate() {
    const int* slot = deliveredSlot();
    _getDetal = slot ? *slot : 0;
    _zadanielevel = world().findObjectOfType<ZadanieEchLevelNewVar>();
    if (ZadanieEchLevelNewVar* z = _zadanielevel.get()) _DetalOnLevel = z->_DetalOnLevel;
    _asurs = getComponent<engine::AudioSource>();
    show(_getDetal);
}

void BoxHaveClock::onTriggerEnter(engine::Collider& other) {
    engine::SceneObject& o = other.object();
    // A detail is counted once, even when several of its colliders enter in one step.
    if (!o.compareTag("KeyNight") || !o.getComponent<Item>() || o.isDestroyed()) return;
    if (engine::ParticleSystem* p = _particleFlash.get()) p->Play();
    if (engine::AudioSource* s = _asurs.get(); s && _clip) s->PlayOneShot(_clip);
    int* slot = deliveredSlot();
    if (slot) {
        ++*slot;
        // The entry is already raised here, so the first detail (0 to 1) sets the key and later
        // ones set it again.
        if (*slot >= 1) InventDoorKeys::setKey(45, true);
    }
    show(slot ? *slot : 0);
    world().destroy(o);
}

}  // namespace game
