// Registration of the navigation components and the service's installation.
#include "engine/nav/Navigation.h"

#include "engine/core/Registry.h"

namespace engine {

namespace {

// Handed to the type registry as a callback by registerNavTypes. Each string is paired with a
// member pointer, so renaming a member in C++ leaves its registered name as it was until the
// string is edited too.
void describeAgent(TypeBuilder<NavMeshAgent>& t) {
    t.field("speed", &NavMeshAgent::speed)
        .field("acceleration", &NavMeshAgent::acceleration)
        .field("angularSpeed", &NavMeshAgent::angularSpeed)
        .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .field("radius", &NavMeshAgent::radius)
        .field("height", &NavMeshAgent::height)
        .field("baseOffset", &NavMeshAgent::baseOffset)
        .field("avoidancePriority", &NavMeshAgent::avoidancePriority)
        .field("isStopped", &NavMeshAgent::isStopped)
        .field("updatePosition", &NavMeshAgent::updatePosition)
        .field("updateRotation", &NavMeshAgent::updateRotation)
        .field("destination", &NavMeshAgent::destination)
        .op("ResetPath", &NavMeshAgent::resetPath);
}

void describeModifier(TypeBuilder<NavMeshModifier>& t) { t.field("ignoreFromBuild", &NavMeshModifier::ignoreFromBuild); }

}  // namespace

void registerNavTypes(Registry& r) {
    r.type<NavMeshAgent>("NavMeshAgent", describeAgent);
    r.type<NavMeshModifier>("NavMeshModifier", describeModifier);
}

NavMesh& installNav(World& w) {
    // A repeated call returns the service the world already has, so references from earlier calls
    // and later ones name the same mesh.
    if (NavMesh* n = w.service<NavMesh>()) return *n;
    // The world is both where the service is added and the argument passed along for it.
    return w.addService<NavMesh>(w);
}

}  // namespace engine
