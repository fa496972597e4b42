#include "engine/Engine.h"

#include "engine/input/Input.h"

// Each service folder, once present, defines registerXTypes(Registry&) and installX(World&) in
// its main header; CMake defines MORV_HAS_<SERVICE> for the folders that exist.
#ifdef MORV_HAS_PHYSICS
#include "engine/physics/Physics.h"
#endif
#ifdef MORV_HAS_NAV
#include "engine/nav/Navigation.h"
#endif
#ifdef MORV_HAS_ANIM
#include "engine/anim/Animation.h"
#endif
#ifdef MORV_HAS_AUDIO
#include "engine/audio/Audio.h"
#endif
#ifdef MORV_HAS_UI
#include "engine/ui/Ui.h"
#endif
#ifdef MORV_HAS_PLATFORM
#include "engine/platform/Platform.h"
#endif
#ifdef MORV_HAS_GFX
#include "engine/gfx/Gfx.h"
#endif

namespace engine {

void registerEngineTypes(Registry& r) {
    (void)r;
#ifdef MORV_HAS_PHYSICS
    registerPhysicsTypes(r);
#endif
#ifdef MORV_HAS_NAV
    registerNavTypes(r);
#endif
#ifdef MORV_HAS_ANIM
    registerAnimTypes(r);
#endif
#ifdef MORV_HAS_AUDIO
    registerAudioTypes(r);
#endif
#ifdef MORV_HAS_UI
    registerUiTypes(r);
#endif
#ifdef MORV_HAS_PLATFORM
    registerPlatformTypes(r);
#endif
#ifdef MORV_HAS_GFX
    registerGfxTypes(r);
#endif
}

void installServices(World& w) {
    // Input first: it samples at the start of the frame before anything reads it.
    w.addService<Input>();
#ifdef MORV_HAS_PLATFORM
    installPlatform(w);
#endif
#ifdef MORV_HAS_PHYSICS
    installPhysics(w);
#endif
#ifdef MORV_HAS_NAV
    installNav(w);
#endif
#ifdef MORV_HAS_ANIM
    installAnim(w);
#endif
#ifdef MORV_HAS_AUDIO
    installAudio(w);
#endif
#ifdef MORV_HAS_UI
    installUi(w);
#endif
#ifdef MORV_HAS_GFX
    installGfx(w);
#endif
}

std::unique_ptr<Game> makeGame(const std::string& projectFile, std::vector<std::string>& errors) {
    auto g = std::make_unique<Game>();
    if (!loadProject(projectFile, g->project, errors)) return nullptr;
    g->content = std::make_unique<ContentLoader>(g->project);
    g->world = std::make_unique<World>(g->project, g->content.get());
    installServices(*g->world);
    return g;
}

}  // namespace engine
