#include "engine/gfx/Gfx.h"

#include "engine/data/Content.h"
#include "engine/gfx/Sprites.h"

namespace engine {

void registerGfxTypes(Registry& r) {
    registerCameraType(r);
    registerLightType(r);
    registerMeshRendererType(r);
    registerRenderSettingsType(r);
}

void installGfx(World& w) {
    if (!w.service<Screen>()) w.addService<Screen>();
    // Scene files may only name pictures we paint.
    if (auto* loader = dynamic_cast<ContentLoader*>(w.content())) installSpriteChecker(*loader);
}

}  // namespace engine
