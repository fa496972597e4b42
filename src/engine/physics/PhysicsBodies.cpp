// Records and Bullet objects: building, rebuilding, and keeping them in step with the scene.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine::physics_detail {

Pose poseOf(const SceneObject& o) { return Pose{o.transform().position(), o.transform().rotation()}; }

namespace {

// The broadphase asks the service whether two Bullet objects may meet at all.
struct Filter final : btOverlapFilterCallback {
    explicit Filter(Impl& i) : impl(i) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const Body* a = bodyOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const Body* b = bodyOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (!a || !b) return false;
        return impl.shouldCollide(*a, *b);
    }
    Impl& impl;
};

// Wakes the bodies, dynamic or kinematic, in a box.
struct Waker final : btBroadphaseAabbCallback {
    explicit Waker(Impl& i) : impl(i) {}
    bool process(const btBroadphaseProxy* p) override {
        auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
        auto* rb = btRigidBody::upcast(o);
        if (!rb) return true;
        if (!rb->isStaticOrKinematicObject()) rb->activate(true);
        else if (Body* b = bodyOf(o); b && b->kind == BodyKind::Rigid && b->owner && b->owner->kinematic) impl.wakeKinematic(*b);
        return true;
    }
    Impl& impl;
};

uint64_t pairKey(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return uint64_t(a) << 32 | b;
}

// Bullet's narrow phase, left out for pairs whose contacts nothing would use: neither side is
// a dynamic body (which needs them to be pushed) and neither object has a component that
// hears the pair's events (a trigger's, or a collision's). A kinematic monster on the ground
// or the player in an empty room costs no contact points.
Impl* nearImpl = nullptr;  // the world whose step is dispatching (one thread)

void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    Body* b0 = bodyOf(o0);
    Body* b1 = bodyOf(o1);
    auto dynamicBody = [](const Body* b) { return b->kind == BodyKind::Rigid && b->owner && !b->owner->kinematic; };
    if (nearImpl && b0 && b1 && b0->owner && b1->owner && !dynamicBody(b0) && !dynamicBody(b1)) {
        const uint32_t hears = b0->trigger || b1->trigger ? kCbTrigger : kCbCollision;
        if (!(nearImpl->listening(*b0->owner) & hears) && !(nearImpl->listening(*b1->owner) & hears)) return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

uint32_t Impl::listening(ObjectEntry& oe) {
    const uint64_t now = world.hierarchyVersion();
    if (oe.listensAt == now) return oe.listens;
    oe.listensAt = now;
    uint32_t bits = 0;
    for (const auto& c : oe.object->components()) {
        if (c->takesCallbacks(kCbTrigger)) bits |= kCbTrigger;
        if (c->takesCallbacks(kCbCollision)) bits |= kCbCollision;
    }
    if (bits & ~oe.listens) {
        // Its pairs were left out: a sleeping one would keep no contacts to hear.
        for (ColliderEntry* e : oe.colliders) {
            Body* b = e->body;
            if (!b || b->kind != BodyKind::Static || b->dynamicSide) continue;
            b->object->setActivationState(ACTIVE_TAG);
            if (!b->asleepAfterStep) {
                b->asleepAfterStep = true;
                ++staticsAwake;
            }
        }
        if (oe.rigid && oe.kinematic) wakeKinematic(*oe.rigid);
    }
    oe.listens = bits;
    return bits;
}

void Impl::dispatchStep(float seconds) {
    nearImpl = this;
    dynamics.stepSimulation(seconds, 0, seconds);
    nearImpl = nullptr;
}

Impl::Impl(World& w, PhysicsWorld& o) : world(w), owner(o) {
    filter = std::make_unique<Filter>(*this);
    dynamics.getPairCache()->setOverlapFilterCallback(filter.get());
    dispatcher.setNearCallback(nearCallback);
    // Static colliders update their bounds when they move; nothing else needs a pass over all.
    dynamics.setForceUpdateAllAabbs(false);
    dynamics.setGravity(bt(w.project().gravity));
}

Impl::~Impl() {
    for (auto& [id, e] : colliders)
        if (e->collider) e->collider->entry_ = nullptr;
    for (auto& [o, oe] : objects)
        if (oe->rigidbody) oe->rigidbody->inWorld_ = false;
    while (!bodies.empty()) removeBody(bodies.back().get());
}

// ---- records ----

ObjectEntry& Impl::objectEntry(SceneObject& o) {
    ObjectEntry*& e = byObject[&o];
    if (!e) {
        auto made = std::make_unique<ObjectEntry>();
        made->seq = nextSeq++;
        made->layer = o.layer();
        e = made.get();
        objects.emplace(made->seq, std::move(made));
        orderedStale = true;
    }
    e->object = &o;
    return *e;
}

ObjectEntry* Impl::findEntry(const SceneObject& o) const {
    auto it = byObject.find(&o);
    return it == byObject.end() ? nullptr : it->second;
}

void Impl::markDirty(ObjectEntry& oe) {
    if (oe.dirty) return;
    oe.dirty = true;
    dirty.push_back(&oe);
}

ObjectEntry* Impl::findRigidRoot(SceneObject& o) {
    for (SceneObject* p = &o; p; p = p->parent()) {
        if (ObjectEntry* e = findEntry(*p); e && e->rigidbody) return e;
    }
    return nullptr;
}

void Impl::markFamilyDirty(SceneObject& root) {
    for (auto& [o, oe] : objects) {
        if (oe->colliders.empty() && !oe->rigidbody) continue;  // may name a removed object
        if (oe->object == &root || oe->object->transform().isChildOf(root)) markDirty(*oe);
    }
}

void Impl::reconcile() {
    if (dirty.empty()) return;
    // Rebuilding can mark more (a family whose root changed); loop until settled.
    while (!dirty.empty()) {
        std::vector<ObjectEntry*> list;
        list.swap(dirty);
        for (ObjectEntry* oe : list) {
            oe->dirty = false;
            rebuildObject(*oe);
        }
    }
    for (auto it = objects.begin(); it != objects.end();) {
        ObjectEntry& e = *it->second;
        if (e.colliders.empty() && !e.rigidbody && !e.dirty) {
            // The object may be gone already: drop its lookup by the entry, not by the object.
            if (auto b = byObject.find(e.object); b != byObject.end() && b->second == &e) byObject.erase(b);
            it = objects.erase(it);
            orderedStale = true;
        } else {
            ++it;
        }
    }
}

void Impl::rebuildObject(ObjectEntry& oe) {
    removeBodiesOf(oe);
    if (oe.colliders.empty() && !oe.rigidbody) return;
    SceneObject& o = *oe.object;
    oe.layer = o.layer();
    oe.rigidRoot = findRigidRoot(o);
    std::vector<ColliderEntry*> solid;
    for (ColliderEntry* e : oe.colliders) {
        e->applied = e->collider->shape();
        e->appliedTrigger = !e->controller && e->collider->isTrigger;
        if (oe.rigidbody && !e->controller && !e->appliedTrigger && e->applied.kind != ColliderShape::Terrain) solid.push_back(e);
    }
    if (oe.rigidbody) buildRigid(oe, solid);
    for (ColliderEntry* e : oe.colliders)
        if (!e->body) buildSingle(oe, *e);
}

void Impl::removeBodiesOf(ObjectEntry& oe) {
    for (ColliderEntry* e : oe.colliders) {
        if (e->body && e->body->kind != BodyKind::Rigid) removeBody(e->body);
    }
    if (oe.rigid) removeBody(oe.rigid);
}

Body& Impl::addBody(std::unique_ptr<Body> b, int group) {
    b->object->setUserPointer(b.get());
    if (auto* rb = btRigidBody::upcast(b->object.get())) dynamics.addRigidBody(rb, group, -1);
    else dynamics.addCollisionObject(b->object.get(), group, -1);
    b->slot = bodies.size();
    bodies.push_back(std::move(b));
    return *bodies.back();
}

void Impl::removeBody(Body* b, bool wakeResting) {
    if (!b) return;
    if (wakeResting && b->kind == BodyKind::Static) wakeAround(*b->object);
    if (auto* rb = btRigidBody::upcast(b->object.get())) dynamics.removeRigidBody(rb);
    else dynamics.removeCollisionObject(b->object.get());
    for (ColliderEntry* e : b->parts)
        if (e && e->body == b) e->body = nullptr;
    if (b->owner && b->owner->rigid == b) b->owner->rigid = nullptr;
    const size_t i = b->slot;
    std::swap(bodies[i], bodies.back());
    bodies[i]->slot = i;
    bodies.pop_back();
}

Pose Impl::bodyPose(const Body& b, const Pose& op) const {
    const Vec3 origin = vec(b.local.getOrigin());
    if (b.kind == BodyKind::Controller) return Pose{op.position + op.rotation * origin, Quat(1, 0, 0, 0)};
    return Pose{op.position + op.rotation * origin, op.rotation * quat(b.local.getRotation())};
}

Body* Impl::buildSingle(ObjectEntry& oe, ColliderEntry& e) {
    auto b = std::make_unique<Body>();
    b->owner = &oe;
    b->kind = e.controller ? BodyKind::Controller : BodyKind::Static;
    b->shape = makeShape(e.applied, b->shapes, b->heightData, b->local);
    b->object = std::make_unique<btCollisionObject>();
    btCollisionObject& co = *b->object;
    co.setCollisionShape(b->shape);
    int flags = e.controller ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (e.appliedTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    co.setCollisionFlags(flags);
    b->dynamicSide = e.controller != nullptr || oe.rigidRoot != nullptr;
    if (b->dynamicSide) {
        // Controllers, and colliders carried by a body, move with what carries them.
        co.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // A static collider sleeps, as Bullet has its static bodies do: pairs of it and a
        // sleeping body skip the narrow phase, and Bullet leaves its bounds alone. Everything
        // that can meet it is awake but a sleeping body, which its move wakes (syncStatic);
        // its first step is awake, so that it meets the sleeping bodies it was put on.
        b->asleepAfterStep = true;
        ++staticsAwake;
    }
    co.setFriction(0.6f);
    b->layer = oe.layer;
    b->trigger = e.appliedTrigger;
    b->parts = {&e};
    e.body = b.get();
    markSynced(*b, *oe.object);
    co.setWorldTransform(bodyPose(*b, b->synced).toBt());
    if (e.applied.kind == ColliderShape::Terrain && e.applied.resolution > 0 && e.applied.heights &&
        e.applied.heights->size() != size_t(e.applied.resolution) * size_t(e.applied.resolution))
        logError("'", oe.object->path(), "' TerrainCollider: ", e.applied.heights->size(), " heights for resolution ",
                 e.applied.resolution, " (needs ", e.applied.resolution * e.applied.resolution, "); the ground is flat");
    return &addBody(std::move(b), 1);
}

Body* Impl::buildRigid(ObjectEntry& oe, const std::vector<ColliderEntry*>& solid) {
    Rigidbody& rb = *oe.rigidbody;
    auto b = std::make_unique<Body>();
    b->owner = &oe;
    b->kind = BodyKind::Rigid;
    Vec3 com(0);
    if (rb.automaticCenterOfMass) {
        float total = 0;
        for (ColliderEntry* e : solid) {
            const float v = std::max(shapeVolume(e->applied), 1e-9f);
            com += e->applied.center * v;
            total += v;
        }
        if (total > 0) com /= total;
        rb.centerOfMass = com;
    } else {
        com = rb.centerOfMass;
    }
    auto compound = std::make_unique<btCompoundShape>(true, int(solid.size()));
    for (ColliderEntry* e : solid) {
        btTransform local;
        btCollisionShape* child = makeShape(e->applied, b->shapes, b->heightData, local);
        local.setOrigin(local.getOrigin() - bt(com));
        compound->addChildShape(local, child);
        b->parts.push_back(e);
        e->body = b.get();
    }
    // One collider around the centre of mass needs no compound. Bullet meets compound children
    // only once their bounds overlap, so a plain shape also reports near contacts (the
    // controller keeps its skin width away from what it touches).
    if (solid.size() == 1 && compound->getChildTransform(0).getOrigin().length2() < 1e-12f) {
        b->shape = b->shapes.back().get();
    } else {
        b->shape = compound.get();
        b->shapes.push_back(std::move(compound));
    }
    const bool kinematic = rb.isKinematic;
    const float mass = kinematic ? 0.0f : std::max(rb.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (mass > 0 && !solid.empty()) b->shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b->shape, inertia);
    info.m_friction = 0.6f;
    info.m_restitution = 0;
    info.m_linearDamping = 0;  // drag is ours, applied before each step
    info.m_angularDamping = 0;
    auto body = std::make_unique<btRigidBody>(info);
    if (kinematic) body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    b->local.setIdentity();
    b->local.setOrigin(bt(com));
    const Pose op = poseOf(*oe.object);
    const btTransform t = Pose{op.position + op.rotation * com, op.rotation}.toBt();
    body->setWorldTransform(t);
    body->setInterpolationWorldTransform(t);
    if (!kinematic) {
        body->setLinearVelocity(bt(rb.velocity));
        body->setAngularVelocity(bt(rb.angularVelocity));
        // Small fast bodies (a thrown detail) are swept so they do not pass through walls.
        if (!solid.empty()) {
            btVector3 mn, mx;
            b->shape->getAabb(btTransform::getIdentity(), mn, mx);
            const btVector3 ext = (mx - mn) * 0.5f;
            const float smallest = std::max(0.01f, std::min({ext.x(), ext.y(), ext.z()}));
            body->setCcdMotionThreshold(smallest * 0.5f);
            body->setCcdSweptSphereRadius(smallest * 0.4f);
        }
    }
    b->object = std::move(body);
    b->layer = oe.layer;
    b->dynamicSide = true;
    markSynced(*b, *oe.object);
    oe.rigid = b.get();
    oe.written = op;
    oe.writtenVersion = oe.object->transform().poseVersion();
    oe.hasWritten = false;
    oe.kinematic = kinematic;
    oe.mass = rb.mass;
    oe.com = com;
    oe.automaticCom = rb.automaticCenterOfMass;
    Body& added = addBody(std::move(b), 1);
    // A kinematic body sleeps as a static collider does (Bullet sees both as fixed): pairs of
    // it and a static or sleeping collider skip the narrow phase while neither moves, their
    // contacts kept as they were. It is awake in its first step, in every step it moves
    // (syncRigidPoses) and in the step after a static collider around it moved or went.
    if (kinematic) wakeKinematic(added);
    oe.gravity = !rb.useGravity;  // forces the gravity and factor update below
    oe.freeze = !rb.freezeRotation;
    oe.constraints.bits = ~rb.constraints.bits;
    oe.velocity = rb.velocity;
    oe.angularVelocity = rb.angularVelocity;
    applyRigidFields(oe);
    return &added;
}

void Impl::refreshController(ColliderEntry& e) {
    Body* b = e.body;
    if (!b || b->kind != BodyKind::Controller) return;
    e.applied = e.collider->shape();
    std::vector<std::unique_ptr<btCollisionShape>> old;
    old.swap(b->shapes);
    b->shape = makeShape(e.applied, b->shapes, b->heightData, b->local);
    b->object->setCollisionShape(b->shape);
    b->object->setWorldTransform(bodyPose(*b, poseOf(*e.owner->object)).toBt());
    // Contacts computed with the old shape would point into freed memory.
    dynamics.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(b->object->getBroadphaseHandle(), &dispatcher);
    dynamics.updateSingleAabb(b->object.get());
}

// ---- keeping in step ----

void Impl::detectChanges() {
    if (orderedStale) {
        ordered.clear();
        for (auto& [o, oePtr] : objects) ordered.push_back(oePtr.get());
        orderedStale = false;
    }
    for (ObjectEntry* oePtr : ordered) {
        ObjectEntry& oe = *oePtr;
        if (oe.dirty || (oe.colliders.empty() && !oe.rigidbody)) continue;
        if (oe.object->layer() != oe.layer) {
            markDirty(oe);
            continue;
        }
        for (ColliderEntry* e : oe.colliders) {
            const bool trig = !e->controller && e->collider->isTrigger;
            if (trig != e->appliedTrigger) {
                markDirty(oe);
                break;
            }
            const ShapeParams p = e->collider->shape();
            if (!(p == e->applied)) {
                if (e->controller) refreshController(*e);
                else {
                    markDirty(oe);
                    break;
                }
            }
        }
        if (Rigidbody* rb = oe.rigidbody) {
            if (rb->isKinematic != oe.kinematic || rb->automaticCenterOfMass != oe.automaticCom) markDirty(oe);
            else if (!rb->automaticCenterOfMass && rb->centerOfMass != oe.com) markDirty(oe);
            else if (rb->automaticCenterOfMass && rb->centerOfMass != oe.com) {
                // Setting the centre of mass fixes it.
                rb->automaticCenterOfMass = false;
                markDirty(oe);
            }
        }
    }
}

void Impl::wakeAround(const btCollisionObject& o) {
    btVector3 mn, mx;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), mn, mx);
    wakeIn(mn, mx);
}

void Impl::wakeKinematic(Body& b) {
    b.object->forceActivationState(ACTIVE_TAG);
    b.awakeSteps = 2;
    if (!b.asleepAfterStep) {
        b.asleepAfterStep = true;
        ++staticsAwake;
    }
}

void Impl::wakeIn(const btVector3& mn, const btVector3& mx) {
    const btVector3 pad(0.05f, 0.05f, 0.05f);
    Waker w(*this);
    broadphase.aabbTest(mn - pad, mx + pad, w);
}

void Impl::syncStatic(bool onlyRigidFamilies) {
    for (auto& bp : bodies) {
        Body& b = *bp;
        if ((b.kind != BodyKind::Static && b.kind != BodyKind::Controller) || !b.owner) continue;
        if (onlyRigidFamilies && !b.owner->rigidRoot) continue;
        const Transform& tr = b.owner->object->transform();
        if (tr.poseVersion() == b.syncedVersion) continue;  // not moved since
        b.syncedVersion = tr.poseVersion();
        const Pose op = poseOf(*b.owner->object);
        if (op == b.synced) continue;
        if (b.kind == BodyKind::Static) wakeAround(*b.object);
        b.synced = op;
        b.object->setWorldTransform(bodyPose(b, op).toBt());
        dynamics.updateSingleAabb(b.object.get());
        if (b.kind == BodyKind::Static) wakeAround(*b.object);
    }
}

void Impl::applyRigidFields(ObjectEntry& oe) {
    Rigidbody& rb = *oe.rigidbody;
    auto* body = btRigidBody::upcast(oe.rigid->object.get());
    bool wake = rb.wake_;
    rb.wake_ = false;
    if (!oe.kinematic && rb.mass != oe.mass) {
        oe.mass = rb.mass;
        const float m = std::max(rb.mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        if (!oe.rigid->parts.empty()) oe.rigid->shape->calculateLocalInertia(m, inertia);
        body->setMassProps(m, inertia);
        body->updateInertiaTensor();
        wake = true;
    }
    if (rb.useGravity != oe.gravity) {
        oe.gravity = rb.useGravity;
        if (rb.useGravity) {
            body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            body->setGravity(dynamics.getGravity());
        } else {
            body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body->setGravity(btVector3(0, 0, 0));
        }
        wake = true;
    }
    if (rb.freezeRotation != oe.freeze || rb.constraints.bits != oe.constraints.bits) {
        oe.freeze = rb.freezeRotation;
        oe.constraints = rb.constraints;
        const uint32_t c = rb.constraints.bits;
        using RC = RigidbodyConstraints;
        body->setLinearFactor(btVector3(c & RC::FreezePositionX ? 0 : 1, c & RC::FreezePositionY ? 0 : 1, c & RC::FreezePositionZ ? 0 : 1));
        const bool f = rb.freezeRotation;
        body->setAngularFactor(btVector3(f || (c & RC::FreezeRotationX) ? 0 : 1, f || (c & RC::FreezeRotationY) ? 0 : 1,
                                         f || (c & RC::FreezeRotationZ) ? 0 : 1));
        if (f) {
            rb.angularVelocity = Vec3(0);
            body->setAngularVelocity(btVector3(0, 0, 0));
        }
        wake = true;
    }
    if (oe.kinematic) return;
    if (rb.velocity != oe.velocity) {
        body->setLinearVelocity(bt(rb.velocity));
        oe.velocity = rb.velocity;
        wake = true;
    }
    if (rb.angularVelocity != oe.angularVelocity) {
        body->setAngularVelocity(bt(rb.angularVelocity));
        oe.angularVelocity = rb.angularVelocity;
        wake = true;
    }
    if (wake) body->activate(true);
}

void Impl::sleepStatics() {
    if (staticsAwake == 0) return;
    staticsAwake = 0;
    for (auto& bp : bodies) {
        Body& b = *bp;
        if (!b.asleepAfterStep) continue;
        if (b.awakeSteps > 1) {
            --b.awakeSteps;
            ++staticsAwake;
            continue;
        }
        b.awakeSteps = 0;
        b.asleepAfterStep = false;
        b.object->setActivationState(ISLAND_SLEEPING);
    }
}

bool Impl::ignored(uint32_t a, uint32_t b) const { return ignores.count(pairKey(a, b)) != 0; }

bool Impl::bodiesIgnore(const Body& a, const Body& b) const {
    if (ignores.empty()) return false;
    for (const ColliderEntry* pa : a.parts) {
        if (!pa || !pa->hasIgnores) continue;
        for (const ColliderEntry* pb : b.parts)
            if (pb && pb->hasIgnores && ignored(pa->id, pb->id)) return true;
    }
    return false;
}

bool Impl::shouldCollide(const Body& a, const Body& b) const {
    if (!a.dynamicSide && !b.dynamicSide) return false;
    if (a.owner && a.owner == b.owner) return false;
    if (a.owner && b.owner && a.owner->rigidRoot && a.owner->rigidRoot == b.owner->rigidRoot) return false;
    if (!owner.layersCollide(a.layer, b.layer)) return false;
    return !bodiesIgnore(a, b);
}

void Impl::writeBack() {
    for (auto& bp : bodies) {
        Body& b = *bp;
        if (b.kind != BodyKind::Rigid || !b.owner || !b.owner->rigidbody) continue;
        ObjectEntry& oe = *b.owner;
        Rigidbody& rb = *oe.rigidbody;
        auto* body = btRigidBody::upcast(b.object.get());
        if (!oe.kinematic) {
            const btTransform& t = body->getWorldTransform();
            Transform& tr = oe.object->transform();
            // A body that has not moved (asleep, or at rest) since its pose was written, onto
            // a transform no one has touched since, would write the same pose again.
            if (!oe.hasWritten || !(t == oe.writtenFrom) || tr.poseVersion() != oe.writtenVersion) {
                const Quat r = quat(t.getRotation());
                tr.setPosition(vec(t.getOrigin()) - r * oe.com);
                tr.setRotation(r);
                oe.written = poseOf(*oe.object);
                oe.writtenVersion = tr.poseVersion();
                oe.writtenFrom = t;
                oe.hasWritten = true;
                markSynced(b, *oe.object);
            }
        }
        rb.velocity = vec(body->getLinearVelocity());
        rb.angularVelocity = vec(body->getAngularVelocity());
        oe.velocity = rb.velocity;
        oe.angularVelocity = rb.angularVelocity;
        rb.sleeping_ = !body->isActive();
    }
}

}  // namespace engine::physics_detail
