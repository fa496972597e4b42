// Lamps, the flashlight's cone and the moon. A point light shines in all directions up to its
// range; a spot light shines along its object's forward inside a cone of `spotAngle` degrees
// (the full angle); a directional light shines along its forward everywhere.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Registry;

enum class LightType { Spot, Directional, Point };

class Light : public Component {
public:
    LightType lightType = LightType::Point;
    Color color{1, 1, 1, 1};
    float range = 10;
    float intensity = 1;
    float spotAngle = 30;
};

void registerLightType(Registry& r);

}  // namespace engine
