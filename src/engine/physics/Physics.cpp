// Registration of the physics components and the service's installation.
#include "engine/physics/Physics.h"

#include "engine/core/Registry.h"

namespace engine {

namespace {

// Each describe function ties designer field names to members. isTrigger is described once here,
// and the collider shapes take it in through base<Collider>().
void describeCollider(TypeBuilder<Collider>& t) { t.field("isTrigger", &Collider::isTrigger); }

// Edits to these fields need no call to physics: detectChanges compares shape() with the applied
// one and marks the object for rebuilding.
void describeBox(TypeBuilder<BoxCollider>& t) {
    t.base<Collider>().field("size", &BoxCollider::size).field("center", &BoxCollider::center);
}

void describeSphere(TypeBuilder<SphereCollider>& t) {
    t.base<Collider>().field("radius", &SphereCollider::radius).field("center", &SphereCollider::center);
}

void describeCapsule(TypeBuilder<CapsuleCollider>& t) {
    t.base<Collider>()
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction)
        .field("center", &CapsuleCollider::center);
}

// `heights` must hold resolution * resolution values, so 3 needs 9; on a mismatch buildSingle logs
// an error and the ground is flat.
void describeTerrain(TypeBuilder<TerrainCollider>& t) {
    t.base<Collider>()
        .field("size", &TerrainCollider::size)
        .field("resolution", &TerrainCollider::resolution)
        .field("heights", &TerrainCollider::heights);
}

// The inherited isTrigger has no effect on how the controller's body is built. A changed shape is
// swapped in place by refreshController instead of rebuilding the object.
void describeController(TypeBuilder<CharacterController>& t) {
    t.base<Collider>()
        .field("height", &CharacterController::height)
        .field("radius", &CharacterController::radius)
        .field("center", &CharacterController::center)
        .field("stepOffset", &CharacterController::stepOffset)
        .field("slopeLimit", &CharacterController::slopeLimit)
        .field("skinWidth", &CharacterController::skinWidth)
        .field("minMoveDistance", &CharacterController::minMoveDistance);
}

// The velocities work both ways: a changed value is pushed to a dynamic body by applyRigidFields,
// and writeBack overwrites both fields with Bullet's. Changing centerOfMass while it is automatic
// turns automaticCenterOfMass off.
void describeRigidbody(TypeBuilder<Rigidbody>& t) {
    t.field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("freezeRotation", &Rigidbody::freezeRotation)
        .field("constraints", &Rigidbody::constraints)
        .field("automaticCenterOfMass", &Rigidbody::automaticCenterOfMass)
        .field("centerOfMass", &Rigidbody::centerOfMass)
        .field("velocity", &Rigidbody::velocity)
        .field("angularVelocity", &Rigidbody::angularVelocity)
        .op("WakeUp", &Rigidbody::wakeUp);
}

}  // namespace

void registerPhysicsTypes(Registry& r) {
    // Axis is the type of CapsuleCollider's direction field, and Collider is the base the shapes
    // name; both are registered ahead of the types that refer to them.
    r.enumeration<Axis>("axis", {{"X", Axis::X}, {"Y", Axis::Y}, {"Z", Axis::Z}});
    r.type<Collider>("Collider", describeCollider);
    r.type<BoxCollider>("BoxCollider", describeBox);
    r.type<SphereCollider>("SphereCollider", describeSphere);
    r.type<CapsuleCollider>("CapsuleCollider", describeCapsule);
    r.type<TerrainCollider>("TerrainCollider", describeTerrain);
    r.type<CharacterController>("CharacterController", describeController);
    r.type<Rigidbody>("Rigidbody", describeRigidbody);
}

PhysicsWorld& installPhysics(World& w) {
    // A repeated call returns the service already there, so existing colliders and bodies keep
    // their records.
    if (PhysicsWorld* p = w.service<PhysicsWorld>()) return *p;
    return w.addService<PhysicsWorld>(w);
}

}  // namespace engine
