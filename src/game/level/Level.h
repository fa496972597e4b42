// The level session: the level controller ZadanieEchLevelNewVar.
#pragma once


namespace engine {
class Registry;
}

namespace game {

void registerLevel(engine::Registry& r);

}  // namespace game
