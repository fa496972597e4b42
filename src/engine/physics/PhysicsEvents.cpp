// Trigger and contact events. After each step the contact manifolds Bullet keeps are read into
// records (collider ids and handles, never pointers kept past the call), compared with the
// records of the step before, and delivered: enters, then stays, then exits, each in the
// order the colliders joined the world, to the components of both objects.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine::physics_detail {

namespace {

// Closer than this counts as touching (the controller keeps its skin width away).
constexpr float kTouchDistance = 0.005f;

Vec3 bodyVelocity(const Body& b) {
    if (b.kind == BodyKind::Rigid) {
        // A kinematic body's speed is what Bullet derived from its motion in this step.
        if (b.owner && b.owner->kinematic) return vec(btRigidBody::upcast(b.object.get())->getLinearVelocity());
        return b.velocityBefore;
    }
    if (b.kind == BodyKind::Controller && !b.parts.empty() && b.parts[0] && b.parts[0]->controller)
        return b.parts[0]->controller->velocity();
    return Vec3(0);
}

float touchDistance(const Body& b) {
    if (b.kind == BodyKind::Controller && !b.parts.empty() && b.parts[0] && b.parts[0]->controller)
        return b.parts[0]->controller->skinWidth + kTouchDistance;
    return kTouchDistance;
}

Collider* resolve(Handle h) { return dynamic_cast<Collider*>(detail::HandleTable::get(h)); }

enum class Phase { Enter, Stay, Exit };

// Calls every component of `self`'s object that still exists, with `other` as the partner.
void deliver(Phase phase, const PairRecord& r, bool sideA) {
    const Handle selfH = sideA ? r.ha : r.hb, otherH = sideA ? r.hb : r.ha;
    Collider* self = resolve(selfH);
    Collider* other = resolve(otherH);
    if (!self || !other) return;
    // A collider taken out of the world by an earlier callback of this step starts nothing new.
    if (phase != Phase::Exit && (!self->inWorld() || !other->inWorld())) return;
    SceneObject& obj = self->object();
    if (!obj.activeInHierarchy()) return;
    std::vector<Handle> comps;
    for (const auto& c : obj.components()) comps.push_back(c->handle());
    Collision col;
    if (!r.trigger) {
        col.collider = Ref<Collider>(other);
        col.object = Ref<SceneObject>(&other->object());
        col.point = r.point;
        col.normal = sideA ? r.normal : -r.normal;
        col.relativeVelocity = sideA ? r.relativeVelocity : -r.relativeVelocity;
    }
    for (Handle h : comps) {
        auto* c = dynamic_cast<Component*>(detail::HandleTable::get(h));
        other = resolve(otherH);
        if (!other || (phase != Phase::Exit && (!self->inWorld() || !other->inWorld()))) return;
        if (!c || c->isRemoved() || !c->object().activeInHierarchy()) continue;
        if (r.trigger) {
            if (phase == Phase::Enter) c->onTriggerEnter(*other);
            else if (phase == Phase::Stay) c->onTriggerStay(*other);
            else c->onTriggerExit(*other);
        } else {
            if (phase == Phase::Enter) c->onCollisionEnter(col);
            else if (phase == Phase::Stay) c->onCollisionStay(col);
            else c->onCollisionExit(col);
        }
    }
}

}  // namespace

void Impl::collectAndDeliver() {
    std::map<std::pair<uint32_t, uint32_t>, PairRecord> now;
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const Body* b0 = bodyOf(m->getBody0());
        const Body* b1 = bodyOf(m->getBody1());
        if (!b0 || !b1 || (!b0->dynamicSide && !b1->dynamicSide)) continue;
        const float touch = std::max(touchDistance(*b0), touchDistance(*b1));
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            if (p.getDistance() > touch) continue;
            ColliderEntry* e0 = b0->colliderAt(p.m_partId0, p.m_index0);
            ColliderEntry* e1 = b1->colliderAt(p.m_partId1, p.m_index1);
            if (!e0 || !e1 || e0 == e1) continue;
            const bool swap = e0->id > e1->id;
            ColliderEntry* a = swap ? e1 : e0;
            ColliderEntry* b = swap ? e0 : e1;
            const auto key = std::make_pair(a->id, b->id);
            if (now.count(key)) continue;
            PairRecord r;
            r.a = a->id;
            r.b = b->id;
            r.ha = a->handle;
            r.hb = b->handle;
            r.trigger = a->appliedTrigger || b->appliedTrigger;
            r.point = vec(p.getPositionWorldOnB() + p.getPositionWorldOnA()) * 0.5f;
            // Bullet's normal on B points towards A (body 0).
            const Vec3 n0 = vec(p.m_normalWorldOnB);
            const Vec3 v0 = bodyVelocity(*b0) - bodyVelocity(*b1);
            r.normal = swap ? -n0 : n0;
            r.relativeVelocity = swap ? -v0 : v0;
            now.emplace(key, r);
        }
    }

    std::vector<PairRecord> enters, stays, exits;
    for (const auto& [key, r] : now) (pairs.count(key) ? stays : enters).push_back(r);
    for (const auto& [key, r] : pairs)
        if (!now.count(key)) exits.push_back(r);
    pairs = std::move(now);

    for (const PairRecord& r : enters) deliver(Phase::Enter, r, true), deliver(Phase::Enter, r, false);
    for (const PairRecord& r : stays) deliver(Phase::Stay, r, true), deliver(Phase::Stay, r, false);
    for (const PairRecord& r : exits) deliver(Phase::Exit, r, true), deliver(Phase::Exit, r, false);
}

}  // namespace engine::physics_detail
