// The game's user-interface components: the language selector and table holders, the text
// labels and the language drop-down list.
#pragma once


namespace engine {
class Registry;
}

namespace game {

void registerUi(engine::Registry& r);

}  // namespace game
