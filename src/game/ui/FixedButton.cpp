#include "game/ui/FixedButton.h"

#include "engine/core/Registry.h"

namespace game {

void describeFixedButton(engine::Registry& r) {
    r.type<FixedButton>("FixedButton", [](engine::TypeBuilder<FixedButton>& t) { t.field("Pressed", &FixedButton::Pressed); });
}

}  // namespace game
