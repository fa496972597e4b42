// The physics service: settings, layers, the step, and the entry points of the components.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

using namespace physics_detail;

namespace {

// Puts the smaller id in the upper half, so the order of the arguments doesn't matter: (7, 3) and
// (3, 7) share one key. Code that looks for a single id must test both halves.
uint64_t pairKey(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return uint64_t(a) << 32 | b;
}

}  // namespace

// Dynamic bodies moved by their transform jump there; kinematic ones are steered there.
void physics_detail::Impl::syncRigidPoses() {
    for (auto& bp : bodies) {
        Body& b = *bp;
        if (b.kind != BodyKind::Rigid || !b.owner || !b.owner->rigidbody) continue;
        ObjectEntry& oe = *b.owner;
        auto* body = btRigidBody::upcast(b.object.get());
        const Transform& tr = oe.object->transform();
        // A dynamic body whose transform no one has touched since the step wrote it is where
        // Bullet has it.
        if (!oe.kinematic && tr.poseVersion() == oe.writtenVersion) continue;
        const Pose op = poseOf(*oe.object);
        // Bullet places a body by its centre of mass, not the object's origin. An unrotated object
        // at (5, 0, 0) with com (0, 1, 0) puts its body at (5, 1, 0).
        const btTransform t = Pose{op.position + op.rotation * oe.com, op.rotation}.toBt();
        if (oe.kinematic) {
            // An unchanged pose leaves the kinematic body alone, so it isn't woken on every sync.
            if (!(t == body->getWorldTransform())) {
                // Bodies that fell asleep on it while it slept are woken: it may leave them.
                if (body->getActivationState() == ISLAND_SLEEPING) wakeAround(*body);
                body->setWorldTransform(t);
                wakeKinematic(b);
            }
        } else if (!(op == oe.written)) {
            // Reached only when the pose really differs from the last one written. A version bump
            // that ends on the same pose leaves the simulated body undisturbed.
            body->setWorldTransform(t);
            // The interpolation pose is replaced too, otherwise Bullet would still hold the place
            // the body jumped from.
            body->setInterpolationWorldTransform(t);
            body->activate(true);
            oe.written = op;
            oe.hasWritten = false;  // the next step writes its pose back whatever it is
        }
        // Remembering the version lets the next sync skip a dynamic body early, until its
        // transform changes again.
        oe.writtenVersion = tr.poseVersion();
        markSynced(b, *oe.object);
    }
}

void physics_detail::Impl::applyForcesAndDrag(float h) {
    for (auto& bp : bodies) {
        Body& b = *bp;
        if (b.kind != BodyKind::Rigid || !b.owner || !b.owner->rigidbody) continue;
        ObjectEntry& oe = *b.owner;
        Rigidbody& rb = *oe.rigidbody;
        applyRigidFields(oe);
        auto* body = btRigidBody::upcast(b.object.get());
        if (oe.kinematic) {
            // Pushes on a kinematic body are dropped rather than kept, so they can't all be
            // released at once if it becomes dynamic later.
            rb.force_ = rb.torque_ = rb.impulse_ = rb.angImpulse_ = Vec3(0);
            continue;
        }
        // Waking depends on a real push; activating each body on every step would keep resting
        // ones from ever falling asleep.
        const bool pushed = rb.force_ != Vec3(0) || rb.torque_ != Vec3(0) || rb.impulse_ != Vec3(0) || rb.angImpulse_ != Vec3(0);
        if (pushed) {
            body->activate(true);
            body->applyCentralForce(bt(rb.force_));
            body->applyTorque(bt(rb.torque_));
            // Impulses change the velocity at once, so the drag below already damps them in this
            // step, while forces wait for Bullet to integrate them.
            body->applyCentralImpulse(bt(rb.impulse_));
            body->applyTorqueImpulse(bt(rb.angImpulse_));
            // Each push counts for one step only, so a lasting force has to be added again before
            // every step.
            rb.force_ = rb.torque_ = rb.impulse_ = rb.angImpulse_ = Vec3(0);
        }
        // Drag 2 with a step of 0.02 keeps 0.96 of the speed. The floor at 0 matters for large
        // values: drag 60 would give -0.2 and send the body backwards.
        if (rb.drag > 0 && body->isActive()) body->setLinearVelocity(body->getLinearVelocity() * std::max(0.0f, 1 - rb.drag * h));
        if (rb.angularDrag > 0 && body->isActive())
            body->setAngularVelocity(body->getAngularVelocity() * std::max(0.0f, 1 - rb.angularDrag * h));
        // What the body brings into the step, forces included: the speed of an impact.
        b.velocityBefore = vec(body->getLinearVelocity() + body->getTotalForce() * body->getInvMass() * h);
    }
}

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(std::make_unique<Impl>(world, *this)) {
    // Every layer pair collides by default. This must come before readSettings, which only clears
    // bits.
    matrix_.fill(~0u);
    readSettings();
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::readSettings() {
    const Project& p = world_.project();
    const int ignoreRaycast = p.layerIndex("Ignore Raycast");
    // Leaves the "Ignore Raycast" layer out when the project has one. This is set before the early
    // returns, so it holds even without physics settings.
    defaultMask_ = ignoreRaycast >= 0 ? ~LayerMask::of(ignoreRaycast) : LayerMask::everything();
    const Value* phys = p.setting("physics");
    if (!phys) return;
    const std::string file = (p.contentDir.empty() ? std::string(".") : p.contentDir) + "/project.json";
    // Builds a message from the file and the path of the bad value within it. Errors are only
    // logged: the faulty entry is skipped and reading goes on where it can.
    auto err = [&](const std::string& ptr, const std::string& what) { logError(file, ": /settings/physics", ptr, ": ", what); };
    if (!phys->isMap()) {
        err("", "expected an object like {\"ignoreLayerCollisions\": [[\"Player\", \"InHand\"]]}, got " + phys->kindName());
        return;
    }
    for (const auto& [key, v] : phys->map()) {
        if (key != "ignoreLayerCollisions") {
            err("/" + key, "unknown key" + detail::editSuggestion(key, {"ignoreLayerCollisions"}));
            continue;
        }
        if (!v.isArray()) {
            err("/ignoreLayerCollisions", "expected a list of layer pairs, got " + v.kindName());
            continue;
        }
        for (size_t i = 0; i < v.array().size(); ++i) {
            const Value& pair = v.array()[i];
            const std::string ptr = "/ignoreLayerCollisions/" + std::to_string(i);
            if (!pair.isArray() || pair.array().size() != 2) {
                err(ptr, "expected a pair of layer names [\"A\", \"B\"], got " + pair.toText());
                continue;
            }
            // -1 marks a name not resolved. Both halves of the pair are checked before deciding,
            // so two wrong names are both reported in one run.
            int layers[2] = {-1, -1};
            for (int k = 0; k < 2; ++k) {
                const Value& l = pair.array()[size_t(k)];
                if (l.isString()) layers[k] = p.layerIndex(l.string());
                else if (l.isInt() && l.number() >= 0 && l.number() < 32) layers[k] = int(l.number());
                if (layers[k] < 0) {
                    std::vector<std::string> names;
                    for (const auto& n : p.layers)
                        if (!n.empty()) names.push_back(n);
                    err(ptr + "/" + std::to_string(k), "unknown layer " + l.toText() +
                                                           (l.isString() ? detail::editSuggestion(l.string(), names) : std::string()));
                }
            }
            // A pair with an unknown layer changes nothing. The same layer given twice is valid
            // and stops that layer from colliding with itself.
            if (layers[0] >= 0 && layers[1] >= 0) setLayerCollision(layers[0], layers[1], false);
        }
    }
}

// ---- layers and pairs ----

LayerMask PhysicsWorld::mask(std::initializer_list<std::string_view> names) const { return layerMaskOf(world_.project(), names); }

bool PhysicsWorld::layersCollide(int a, int b) const {
    // Layers outside 0 to 31 collide with everything; the check also keeps the array index and the
    // shift below within range.
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return true;
    return (matrix_[size_t(a)] >> b & 1u) != 0;
}

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    // Asking for the state already in force returns here, which avoids the costly rebuild at the
    // end.
    if (a < 0 || a >= 32 || b < 0 || b >= 32 || layersCollide(a, b) == collide) return;
    if (collide) {
        // The matrix is kept symmetric, so layersCollide gives the same answer in either order:
        // for 3 and 5, bit 5 of row 3 and bit 3 of row 5 change together.
        matrix_[size_t(a)] |= 1u << b;
        matrix_[size_t(b)] |= 1u << a;
    } else {
        matrix_[size_t(a)] &= ~(1u << b);
        matrix_[size_t(b)] &= ~(1u << a);
    }
    // Pairs are decided when Bullet objects meet: rebuild them all.
    for (auto& [o, oe] : impl_->objects)
        if (!oe->colliders.empty() || oe->rigidbody) impl_->markDirty(*oe);
}

void PhysicsWorld::ignoreCollision(Collider& a, Collider& b, bool ignore) {
    if (&a == &b) return;
    // An id is handed out here if attach hasn't done so yet, which lets a pair be ignored before
    // either collider is in the world. Zero means no id so far.
    if (!a.physicsId_) a.physicsId_ = impl_->nextId++;
    if (!b.physicsId_) b.physicsId_ = impl_->nextId++;
    const uint64_t key = pairKey(a.physicsId_, b.physicsId_);
    if (ignore == (impl_->ignores.count(key) != 0)) return;
    if (ignore) impl_->ignores.insert(key);
    else impl_->ignores.erase(key);
    for (Collider* c : {&a, &b}) {
        ColliderEntry* e = c->entry_;
        // A collider not attached has no entry to update; attach works out hasIgnores from the
        // stored pairs when it comes in.
        if (!e) continue;
        // Searched afresh rather than set from ignore, because removing one pair may leave this
        // collider with others.
        e->hasIgnores = std::any_of(impl_->ignores.begin(), impl_->ignores.end(), [&](uint64_t k) {
            return uint32_t(k >> 32) == e->id || uint32_t(k) == e->id;
        });
        // Re-adding the Bullet objects makes the broadphase ask again.
        impl_->markDirty(*e->owner);
    }
}

bool PhysicsWorld::isIgnoringCollision(const Collider& a, const Collider& b) const {
    // A collider without an id can't be in any stored pair, so the answer is false without a
    // lookup.
    return a.physicsId_ && b.physicsId_ && impl_->ignored(a.physicsId_, b.physicsId_);
}

Vec3 PhysicsWorld::gravity() const { return vec(impl_->dynamics.getGravity()); }

void PhysicsWorld::setGravity(const Vec3& g) {
    // Bullet passes the new gravity only to bodies that are awake, so the loop below also sets it
    // on sleeping ones and wakes them. Bodies flagged to disable world gravity keep their own.
    impl_->dynamics.setGravity(bt(g));
    for (auto& b : impl_->bodies)
        if (auto* rb = btRigidBody::upcast(b->object.get()); rb && !(rb->getFlags() & BT_DISABLE_WORLD_GRAVITY)) {
            rb->setGravity(bt(g));
            rb->activate(true);
        }
}

// ---- the step ----

void PhysicsWorld::syncTransforms() {
    impl_->detectChanges();
    impl_->reconcile();
    impl_->syncStatic(false);
    // Runs after reconcile, so it walks the list of bodies as that call leaves it.
    impl_->syncRigidPoses();
}

// The order matters. Transforms are synced first, so forces act on bodies at their current poses.
// Forces go in before dispatchStep, along with the velocityBefore that records the speed brought
// into the step. Poses are written back before syncStatic, which needs the moved parents, and
// collectAndDeliver comes last, when the objects are in their new places.
void PhysicsWorld::fixedStep(float seconds) {
    syncTransforms();
    impl_->applyForcesAndDrag(seconds);
    impl_->dispatchStep(seconds);
    impl_->sleepStatics();
    impl_->writeBack();
    impl_->syncStatic(true);  // colliders under a moving body follow it
    impl_->collectAndDeliver();
}

void PhysicsWorld::sceneLoaded() {
    // Brings the bodies in line with the loaded objects without advancing time.
    syncTransforms();
}

PhysicsWorld::Stats PhysicsWorld::stats() const {
    // Pending changes are settled first, so the counts include them; despite being const, this
    // call can therefore alter the bodies.
    impl_->reconcile();
    Stats s;
    s.colliders = int(impl_->colliders.size());
    s.bodies = int(impl_->bodies.size());
    return s;
}

// ---- components ----

void PhysicsWorld::attach(Collider& c) {
    if (c.entry_) return;
    // An id from an earlier attach or from ignoreCollision is kept, since the stored ignore pairs
    // refer to it.
    if (!c.physicsId_) c.physicsId_ = impl_->nextId++;
    auto e = std::make_unique<ColliderEntry>();
    e->collider = &c;
    e->controller = dynamic_cast<CharacterController*>(&c);
    e->id = c.physicsId_;
    e->handle = c.handle();
    e->hasIgnores = std::any_of(impl_->ignores.begin(), impl_->ignores.end(), [&](uint64_t k) {
        return uint32_t(k >> 32) == e->id || uint32_t(k) == e->id;
    });
    ObjectEntry& oe = impl_->objectEntry(c.object());
    e->owner = &oe;
    oe.colliders.push_back(e.get());
    c.entry_ = e.get();
    // The map takes ownership here. The raw pointers in the owner's list and in c are taken before
    // the move, and stay valid because the entry itself doesn't change address.
    impl_->colliders[e->id] = std::move(e);
    impl_->markDirty(oe);
}

void PhysicsWorld::detach(Collider& c) {
    ColliderEntry* e = c.entry_;
    if (!e) return;
    ObjectEntry& oe = *e->owner;
    if (Body* b = e->body) {
        if (b->kind == BodyKind::Rigid) {
            // A rigid body can hold several colliders, so only this one's slot is emptied and the
            // others keep their positions. The pointer must go now, because the entry is freed
            // below.
            for (auto& p : b->parts)
                if (p == e) p = nullptr;
        } else {
            impl_->removeBody(b);
        }
    }
    // A collider that is only detached for a while keeps its pairs, and gets them back on the next
    // attach through its unchanged id.
    if (c.isRemoved() || c.object().isDestroyed()) {
        // Gone for good: its ignore pairs go with it.
        std::erase_if(impl_->ignores, [&](uint64_t k) { return uint32_t(k >> 32) == e->id || uint32_t(k) == e->id; });
    }
    std::erase(oe.colliders, e);
    impl_->markDirty(oe);
    c.entry_ = nullptr;
    // Frees the entry, so the links to it are cut first and e must not be used afterwards.
    impl_->colliders.erase(e->id);
}

void PhysicsWorld::attach(Rigidbody& rb) {
    ObjectEntry& oe = impl_->objectEntry(rb.object());
    // The first Rigidbody stays in charge. The second never gets inWorld_ set here, and detaching
    // it later does nothing because it isn't the registered one.
    if (oe.rigidbody && oe.rigidbody != &rb) {
        logWarning("'", rb.object().path(), "' has two Rigidbody components; the second is ignored");
        return;
    }
    oe.rigidbody = &rb;
    rb.inWorld_ = true;
    impl_->markFamilyDirty(rb.object());
    impl_->markDirty(oe);
}

void PhysicsWorld::detach(Rigidbody& rb) {
    ObjectEntry* found = impl_->findEntry(rb.object());
    if (!found || found->rigidbody != &rb) return;
    ObjectEntry& oe = *found;
    if (oe.rigid) impl_->removeBody(oe.rigid);
    oe.rigidbody = nullptr;
    rb.inWorld_ = false;
    rb.sleeping_ = false;
    // Objects whose rigidRoot is this entry were relying on the body just removed, so they are
    // marked for rebuilding as well.
    for (auto& [o, other] : impl_->objects)
        if (other->rigidRoot == &oe) impl_->markDirty(*other);
    impl_->markDirty(oe);
}

bool PhysicsWorld::isSleeping(const Rigidbody& rb) const {
    const ObjectEntry* e = impl_->findEntry(rb.object());
    if (!e || e->rigidbody != &rb || !e->rigid) return false;
    // Asks Bullet directly rather than reading sleeping_; a Rigidbody without a body yet counts as
    // awake.
    return !e->rigid->object->isActive();
}

void PhysicsWorld::wakeUp(Rigidbody& rb) {
    ObjectEntry* e = impl_->findEntry(rb.object());
    if (!e || e->rigidbody != &rb || !e->rigid) return;
    if (e->kinematic) impl_->wakeKinematic(*e->rigid);
    else e->rigid->object->activate(true);
    // Cleared at once, so the flag doesn't wait for the next step to show the change.
    rb.sleeping_ = false;
}

}  // namespace engine
