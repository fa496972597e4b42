/*
 * Assembles a world ready for a scene: makeGame loads the project file, builds the content loader
 * and the world on it, and has installServices add the services, while component types are
 * registered by a separate call to registerEngineTypes.
 */
#include "engine/Engine.h"

#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/gfx/Gfx.h"
#include "engine/input/Input.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Ui.h"

namespace engine {

void registerEngineTypes(Registry& r) {
    registerPhysicsTypes(r);
    registerNavTypes(r);
    registerAnimTypes(r);
    registerAudioTypes(r);
    registerUiTypes(r);
    registerPlatformTypes(r);
    registerGfxTypes(r);
}

void installServices(World& w) {
    // Input first: it samples at the start of the frame before anything reads it.
    w.addService<Input>();
    installPlatform(w);
    installPhysics(w);
    installNav(w);
    installAnim(w);
    installAudio(w);
    installUi(w);
    installGfx(w);
}

std::unique_ptr<Game> makeGame(const std::string& projectFile, std::vector<std::string>& errors) {
    auto g = std::make_unique<Game>();
    // The loader and the world are built from g->project, so it has to be filled first; when
    // loading fails, the half-made Game is freed and the caller gets null.
    if (!loadProject(projectFile, g->project, errors)) return nullptr;
    g->content = std::make_unique<ContentLoader>(g->project);
    g->world = std::make_unique<World>(g->project, g->content.get());
    installServices(*g->world);
    return g;
}

}  // namespace engine
