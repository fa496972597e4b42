// The physics service: colliders, rigid bodies, the character controller, layers, casts and
// trigger/contact events, on Bullet. See PhysicsWorld.h for the step and the rules.
#pragma once

#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

class Registry;

// Registers Collider, BoxCollider, SphereCollider, CapsuleCollider, TerrainCollider,
// Rigidbody and CharacterController with their designer fields.
void registerPhysicsTypes(Registry& r);
// Adds the physics service to the world.
PhysicsWorld& installPhysics(World& w);

}  // namespace engine
