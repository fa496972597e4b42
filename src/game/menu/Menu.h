// The game flow and menus: MenuGlav and the components around it (difficulty, level choice,
// fades, level audio, the persistent objects, the pause counters, the ending scene, the shop).
#pragma once


namespace engine {
class Registry;
}

namespace game {

void registerMenu(engine::Registry& r);

}  // namespace game
