/*
 * Keeps a polled press flag for a touch button and stretches a tap that starts and ends in one
 * frame until late update.
 */
#include "game/ui/FixedButton.h"

#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace game {

void FixedButton::onPointerDown(const engine::PointerEvent&) {
    Pressed = true;
    // Cancels a release still pending from an earlier tap in this frame, or onLateUpdate would
    // clear the new press.
    releaseAfterFrame_ = false;
    downFrame_ = long(world().time().frameCount);
}

void FixedButton::onPointerUp(const engine::PointerEvent&) {
    if (long(world().time().frameCount) == downFrame_) releaseAfterFrame_ = true;
    else Pressed = false;
}

void FixedButton::onLateUpdate() {
    if (!releaseAfterFrame_) return;
    releaseAfterFrame_ = false;
    Pressed = false;
}

void describeFixedButton(engine::Registry& r) {
    r.type<FixedButton>("FixedButton", [](engine::TypeBuilder<FixedButton>& t) { t.field("Pressed", &FixedButton::Pressed); });
}

}  // namespace game
