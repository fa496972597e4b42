// GroundSurface: what a floor is made of, for the footsteps heard on it. Put it on the ground's
// object or on any object above it (a room, a yard): the player's steps take the clips of that
// surface ("step_wood_1".."step_wood_4"); ground with none keeps the controller's own clips.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Registry;
}

namespace game {

enum class Surface { Grass, Wood, Stone, Gravel, Metal };

class GroundSurface : public engine::Component {
public:
    Surface surface = Surface::Grass;  // setting

    // "grass", "wood", "stone", "gravel" or "metal": the middle of the footstep clips' names.
    static const char* clipWord(Surface s);
};

void describeGroundSurface(engine::Registry& r);

}  // namespace game
