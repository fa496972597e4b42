/*
 * Enters RenderSettings in the registry under its type name, with a callback binding field names
 * to members; a new member needs its own line there.
 */
#include "engine/gfx/RenderSettings.h"

#include "engine/core/Registry.h"

namespace engine {

static void describeRenderSettings(TypeBuilder<RenderSettings>& t) {
    t.field("ambientLight", &RenderSettings::ambientLight)
        .field("fog", &RenderSettings::fog)
        .field("fogColor", &RenderSettings::fogColor)
        .field("fogDensity", &RenderSettings::fogDensity);
}

void registerRenderSettingsType(Registry& r) { r.type<RenderSettings>("RenderSettings", describeRenderSettings); }

}  // namespace engine
