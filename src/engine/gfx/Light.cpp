/*
 * Makes the light component known to the registry: its fields for scene data, and the three names
 * that stand for the light types there. A new LightType value needs its name added here.
 */
#include "engine/gfx/Light.h"

#include "engine/core/Registry.h"

namespace engine {

static void describeLight(TypeBuilder<Light>& t) {
    t.field("lightType", &Light::lightType)
        .field("color", &Light::color)
        .field("range", &Light::range)
        .field("intensity", &Light::intensity)
        .field("spotAngle", &Light::spotAngle);
}

void registerLightType(Registry& r) {
    r.enumeration<LightType>("light type", {{"Spot", LightType::Spot}, {"Directional", LightType::Directional}, {"Point", LightType::Point}});
    r.type<Light>("Light", describeLight);
}

}  // namespace engine
