// The look of a scene's air: ambient light and fog. The first one on an active object counts;
// a scene without one gets the defaults (a dark night with light fog).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Registry;

class RenderSettings : public Component {
public:
    Color ambientLight{0.05f, 0.055f, 0.07f, 1};
    bool fog = true;
    Color fogColor{0.015f, 0.018f, 0.025f, 1};
    float fogDensity = 0.06f;  // exponential squared: visibility falls to 1/e at 1/density metres
};

void registerRenderSettingsType(Registry& r);

}  // namespace engine
