// Private to the physics folder: the Bullet side of PhysicsWorld.
//
// Records: every collider in the world has a ColliderEntry (by a per-world id that orders
// events), every object with colliders or a Rigidbody an ObjectEntry, every Bullet collision
// object a Body. A Body is one static collider, one controller capsule or one rigid body (the
// solid colliders of its object).
// Bullet objects carry their Body in the user pointer: our own record, never a component.
// Changes that need Bullet objects rebuilt mark the object dirty; reconcile() rebuilds before
// the next step or query.
#pragma once

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <array>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine::physics_detail {

inline btVector3 bt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion bt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Vec3 vec(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline Quat quat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

struct Pose {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    bool operator==(const Pose&) const = default;
    btTransform toBt() const { return btTransform(bt(rotation), bt(position)); }
};
Pose poseOf(const SceneObject& o);

struct Body;
struct ObjectEntry;

struct ColliderEntry {
    Collider* collider = nullptr;
    CharacterController* controller = nullptr;  // when the collider is one
    uint32_t id = 0;
    Handle handle;
    ObjectEntry* owner = nullptr;
    Body* body = nullptr;
    bool hasIgnores = false;
    ShapeParams applied;     // the shape the Bullet object was built with
    bool appliedTrigger = false;
};

struct ObjectEntry {
    SceneObject* object = nullptr;
    uint64_t seq = 0;  // order of joining: every pass over the objects goes in this order
    std::vector<ColliderEntry*> colliders;  // in the order they joined
    Rigidbody* rigidbody = nullptr;         // in the world
    Body* rigid = nullptr;                  // its Bullet body
    ObjectEntry* rigidRoot = nullptr;       // this or the nearest ancestor with a Rigidbody
    int layer = 0;
    bool dirty = false;
    // The rigid body's fields as last given to Bullet.
    Pose written;  // pose the last step wrote to the transform
    uint32_t writtenVersion = 0;  // the transform's pose count just after that
    btTransform writtenFrom = btTransform::getIdentity();  // the body's transform it was written from
    bool hasWritten = false;
    Vec3 velocity{0, 0, 0}, angularVelocity{0, 0, 0};
    float mass = 0;
    bool kinematic = false, gravity = true, freeze = false;
    RigidbodyConstraints constraints;
    Vec3 com{0, 0, 0};
    bool automaticCom = true;
    // Which physics events the object's components hear (kCbTrigger, kCbCollision), as of the
    // world's hierarchy count `listensAt` (adding or removing a component changes it).
    uint32_t listens = 0;
    uint64_t listensAt = 0;
};

enum class BodyKind { Static, Rigid, Controller };

struct Body {
    BodyKind kind = BodyKind::Static;
    ObjectEntry* owner = nullptr;
    std::unique_ptr<btCollisionObject> object;    // a btRigidBody for Rigid
    std::vector<std::unique_ptr<btCollisionShape>> shapes;  // owned; children first
    btCollisionShape* shape = nullptr;            // the object's shape
    std::vector<ColliderEntry*> parts;            // compound child -> collider
    btTransform local = btTransform::getIdentity();  // shape frame in the object's frame
    int layer = 0;
    bool trigger = false;
    bool dynamicSide = false;  // has a Rigidbody (here or above) or is a controller
    Pose synced;               // object pose last given to Bullet
    uint32_t syncedVersion = 0;  // the transform's pose count when `synced` was read
    bool asleepAfterStep = false;  // static or kinematic: sleeps once a step has met what it overlaps
    int awakeSteps = 0;            // kinematic: steps left before it sleeps
    Vec3 velocityBefore{0, 0, 0};  // rigid: linear velocity going into the step (contacts report it)
    size_t slot = 0;           // index in Impl::bodies
    std::vector<btScalar> heightData;  // terrain samples in metres

    ColliderEntry* colliderAt(int /*part*/, int index) const {
        if (parts.empty()) return nullptr;
        if (kind == BodyKind::Rigid) return index >= 0 && size_t(index) < parts.size() ? parts[size_t(index)] : parts.size() == 1 ? parts[0] : nullptr;
        return parts[0];
    }
};

// Records the object's pose as the one Bullet has.
inline void markSynced(Body& b, const SceneObject& o) {
    b.synced = poseOf(o);
    b.syncedVersion = o.transform().poseVersion();
}

inline Body* bodyOf(const btCollisionObject* o) { return o ? static_cast<Body*>(o->getUserPointer()) : nullptr; }

// One side of an overlap or contact as it was at the last step.
struct PairRecord {
    uint32_t a = 0, b = 0;  // collider ids, a < b
    Handle ha, hb;          // the colliders, for delivery
    bool trigger = false;
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 1, 0};   // on a's side: from b towards a
    Vec3 relativeVelocity{0, 0, 0};  // a's velocity minus b's
};

struct SweepHit {
    bool hit = false;
    float fraction = 1;
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
    ColliderEntry* collider = nullptr;
};

struct Impl {
    Impl(World& w, PhysicsWorld& o);
    ~Impl();

    World& world;
    PhysicsWorld& owner;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    std::unique_ptr<btOverlapFilterCallback> filter;

    std::map<uint32_t, std::unique_ptr<ColliderEntry>> colliders;  // by id: join order
    // Passes go by join order, never by address, so the same scene steps the same every run.
    std::map<uint64_t, std::unique_ptr<ObjectEntry>> objects;
    // The entries of `objects` in its order, for the walks of every step; remade after a change.
    std::vector<ObjectEntry*> ordered;
    bool orderedStale = true;
    std::unordered_map<const SceneObject*, ObjectEntry*> byObject;
    uint64_t nextSeq = 1;
    std::vector<std::unique_ptr<Body>> bodies;
    std::vector<ObjectEntry*> dirty;
    std::unordered_set<uint64_t> ignores;  // collider id pairs
    std::vector<PairRecord> pairs;  // overlaps and contacts of the last step, by (a, b)
    // Kept from step to step so that collecting and delivering allocate nothing.
    std::vector<PairRecord> found, enters, stays, exits;
    std::vector<Handle> deliveryScratch;
    int staticsAwake = 0;  // static and kinematic bodies waiting for a step before they sleep
    uint32_t nextId = 1;

    // ---- records and bodies (PhysicsBodies.cpp) ----
    ObjectEntry& objectEntry(SceneObject& o);
    ObjectEntry* findEntry(const SceneObject& o) const;
    void markDirty(ObjectEntry& oe);
    void reconcile();
    void rebuildObject(ObjectEntry& oe);
    void removeBodiesOf(ObjectEntry& oe);
    Body& addBody(std::unique_ptr<Body> b, int group);
    // Bodies resting on a static one that goes are woken so they fall.
    void removeBody(Body* b, bool wakeResting = true);
    Body* buildSingle(ObjectEntry& oe, ColliderEntry& e);
    Body* buildRigid(ObjectEntry& oe, const std::vector<ColliderEntry*>& solid);
    void refreshController(ColliderEntry& e);
    ObjectEntry* findRigidRoot(SceneObject& o);
    void markFamilyDirty(SceneObject& root);
    // Pose of a single body's shape from its object.
    Pose bodyPose(const Body& b, const Pose& objectPose) const;
    void detectChanges();
    void syncStatic(bool onlyRigidFamilies);
    void wakeAround(const btCollisionObject& o);
    // A kinematic body is awake for the step it was made, moved or woken in and one still
    // step after it (in which Bullet finds it at rest), then sleeps.
    void wakeKinematic(Body& b);
    void wakeIn(const btVector3& min, const btVector3& max);
    void applyRigidFields(ObjectEntry& oe);
    void writeBack();
    void syncRigidPoses();
    void applyForcesAndDrag(float h);
    bool ignored(uint32_t a, uint32_t b) const;
    bool bodiesIgnore(const Body& a, const Body& b) const;
    bool shouldCollide(const Body& a, const Body& b) const;

    // ---- queries (PhysicsQueries.cpp) ----
    bool sweepController(const Body& cc, const btConvexShape& shape, const Vec3& from, const Vec3& to, SweepHit& out);
    bool penetration(Body& cc, Vec3& push);
    // The surface a short ray from `from` along `dir` meets, as the controller sees the world.
    bool surfaceNormal(const Body& cc, const Vec3& from, const Vec3& dir, float length, Vec3& normal);

    // What the object's components hear (kCbTrigger, kCbCollision). An object that comes to
    // hear more has its bodies woken for a step, so that what they touch is found.
    uint32_t listening(ObjectEntry& oe);
    // One Bullet step.
    void dispatchStep(float seconds);

    // ---- events (PhysicsEvents.cpp) ----
    void collectAndDeliver();
    void deliver(int phase, const PairRecord& r, bool sideA);
    // Static and kinematic bodies that have had their step go to sleep (see buildSingle).
    void sleepStatics();
};

// Bullet shapes for a collider (PhysicsShapes.cpp). Appends owned shapes to `store`, returns
// the one to use and the shape's frame relative to the object.
btCollisionShape* makeShape(const ShapeParams& p, std::vector<std::unique_ptr<btCollisionShape>>& store,
                            std::vector<btScalar>& heightData, btTransform& local);
float shapeVolume(const ShapeParams& p);

}  // namespace engine::physics_detail
