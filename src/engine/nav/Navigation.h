// The navigation service: a navigation mesh built from the scene's static colliders, path
// queries, and agents that walk their objects over it. See NavMesh.h.
#pragma once

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshModifier.h"

namespace engine {

class Registry;

// Registers NavMeshAgent and NavMeshModifier with their designer fields.
void registerNavTypes(Registry& r);
// Adds the navigation service to the world.
NavMesh& installNav(World& w);

}  // namespace engine
