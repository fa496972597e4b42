#include "game/Game.h"

namespace game {

void registerTypes(engine::Registry&) {
    // Each subsystem folder adds its registerX(r) call here.
}

}  // namespace game
