#include "engine/Engine.h"

#include "engine/input/Input.h"

namespace engine {

void registerEngineTypes(Registry&) {
    // The services register their component types here as they arrive.
}

void installServices(World& w) {
    w.addService<Input>();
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
