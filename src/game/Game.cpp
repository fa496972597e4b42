#include "game/Game.h"

#include "game/state/AllScore.h"

namespace game {

void registerTypes(engine::Registry& r) {
    // Each subsystem folder adds its registerX(r) call here.
    registerState(r);
}

}  // namespace game
