// Keeps an object and its children out of the navigation mesh build (doors that open, props
// that move, anything agents should walk through).
#pragma once

#include "engine/core/Component.h"

namespace engine {

class NavMeshModifier final : public Component {
public:
    bool ignoreFromBuild = true;  // its colliders (and those of its children) are not walked on or around
};

}  // namespace engine
