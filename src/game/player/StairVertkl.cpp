/*
 * Sets the controller's climbing flag when the player enters the volume and clears it when he
 * leaves. Both events write through one controller reference, found at the start or at the first
 * entry.
 */
#include "game/player/StairVertkl.h"

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/player/FPSCharControlerPlayer.h"

namespace game {

void StairVertkl::onStart() { _fpdChar = world().findObjectOfType<FPSCharControlerPlayer>(); }

void StairVertkl::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag("Player")) return;
    // Covers a start at which no controller was found; it is taken from the entering object
    // itself.
    if (!_fpdChar) _fpdChar = other.object().getComponent<FPSCharControlerPlayer>();
    if (FPSCharControlerPlayer* p = _fpdChar.get()) p->_lestnicaVert = true;
}

void StairVertkl::onTriggerExit(engine::Collider& other) {
    if (!other.object().compareTag("Player")) return;
    if (FPSCharControlerPlayer* p = _fpdChar.get()) p->_lestnicaVert = false;
}

void describeStairVertkl(engine::Registry& r) {
    r.type<StairVertkl>("StairVertkl", [](engine::TypeBuilder<StairVertkl>& t) { t.field("_fpdChar", &StairVertkl::_fpdChar); });
}

}  // namespace game
