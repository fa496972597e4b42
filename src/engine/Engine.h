// The engine's one place of assembly: every engine service's component types are registered
// here, and every world made for the game gets its services here.
#pragma once

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/data/Content.h"

namespace engine {

class Registry;

// Registers the component types of every engine service (colliders, lights, ui, ...).
void registerEngineTypes(Registry& r);
// Adds the services (input, physics, navigation, animation, audio, ui) to a world.
void installServices(World& w);

// A world with its content: what the headless runner, the desktop game and the tests use.
struct Game {
    Project project;
    std::unique_ptr<ContentLoader> content;
    std::unique_ptr<World> world;
};

// Reads project.json and makes a world with every service, without loading a scene.
// Null with the errors listed when the project is refused.
std::unique_ptr<Game> makeGame(const std::string& projectFile, std::vector<std::string>& errors);

}  // namespace engine
