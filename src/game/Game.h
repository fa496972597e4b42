// The game's components: every folder registers its types here, once, at start-up.
#pragma once


namespace engine {
class Registry;
}

namespace game {

void registerTypes(engine::Registry& r);

}  // namespace game
