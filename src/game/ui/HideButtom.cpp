/*
 * Passes a click to the player's hiding component, which is found by type at start and looked up
 * again on a click if the reference is empty.
 */
#include "game/ui/HideButtom.h"

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "game/player/PlayerHide.h"

namespace game {

void HideButtom::onStart() { _plhide = world().findObjectOfType<PlayerHide>(); }

void HideButtom::PushButm() {
    if (!_plhide) _plhide = world().findObjectOfType<PlayerHide>();
    if (PlayerHide* h = _plhide.get()) h->HIdePlayer();
}

void describeHideButtom(engine::Registry& r) {
    r.type<HideButtom>("HideButtom", [](engine::TypeBuilder<HideButtom>& t) { t.op("PushButm", &HideButtom::PushButm); });
}

}  // namespace game
