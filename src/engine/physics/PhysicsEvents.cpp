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

// A handle made from a collider or a component names that object while it exists (a slot
// that is reused gets a new generation), so a cast down from Object needs no check.
Collider* resolve(Handle h) { return static_cast<Collider*>(detail::HandleTable::get(h)); }
Component* resolveComponent(Handle h) { return static_cast<Component*>(detail::HandleTable::get(h)); }

enum Phase { Enter, Stay, Exit };

bool byPair(const PairRecord& x, const PairRecord& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; }
bool samePair(const PairRecord& x, const PairRecord& y) { return x.a == y.a && x.b == y.b; }

}  // namespace

// Calls every component of `self`'s object that still exists, with `other` as the partner.
void Impl::deliver(int phase, const PairRecord& r, bool sideA) {
    const Handle selfH = sideA ? r.ha : r.hb, otherH = sideA ? r.hb : r.ha;
    Collider* self = resolve(selfH);
    Collider* other = resolve(otherH);
    if (!self || !other) return;
    // A collider taken out of the world by an earlier callback of this step starts nothing new.
    if (phase != Exit && (!self->inWorld() || !other->inWorld())) return;
    SceneObject& obj = self->object();
    if (!obj.activeInHierarchy()) return;
    // Components whose type does not override the event's callbacks would do nothing with it.
    const uint32_t hears = r.trigger ? kCbTrigger : kCbCollision;
    bool anyHears = false;
    for (const auto& c : obj.components()) anyHears = anyHears || c->takesCallbacks(hears);
    if (!anyHears) return;
    // The components as they are now, by handle: a callback may add or remove some. A nested
    // delivery (a callback that steps the world) finds the buffer taken and makes its own.
    std::vector<Handle> comps = std::move(deliveryScratch);
    comps.clear();
    for (const auto& c : obj.components())
        if (c->takesCallbacks(hears)) comps.push_back(c->handle());
    Collision col;
    if (!r.trigger) {
        col.collider = Ref<Collider>(other);
        col.object = Ref<SceneObject>(&other->object());
        col.point = r.point;
        col.normal = sideA ? r.normal : -r.normal;
        col.relativeVelocity = sideA ? r.relativeVelocity : -r.relativeVelocity;
    }
    for (Handle h : comps) {
        Component* c = resolveComponent(h);
        other = resolve(otherH);
        if (!other || (phase != Exit && (!self->inWorld() || !other->inWorld()))) break;
        if (!c || c->isRemoved() || !c->object().activeInHierarchy()) continue;
        if (r.trigger) {
            if (phase == Enter) c->onTriggerEnter(*other);
            else if (phase == Stay) c->onTriggerStay(*other);
            else c->onTriggerExit(*other);
        } else {
            if (phase == Enter) c->onCollisionEnter(col);
            else if (phase == Stay) c->onCollisionStay(col);
            else c->onCollisionExit(col);
        }
    }
    deliveryScratch = std::move(comps);
}

void Impl::collectAndDeliver() {
    std::vector<PairRecord>& now = found;
    now.clear();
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
            // The points of one manifold mostly name the same pair: the first stands for it.
            if (!now.empty() && now.back().a == a->id && now.back().b == b->id) continue;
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
            now.push_back(r);
        }
    }
    // By pair; the first point found for a pair stands for it.
    std::stable_sort(now.begin(), now.end(), byPair);
    now.erase(std::unique(now.begin(), now.end(), samePair), now.end());

    enters.clear();
    stays.clear();
    exits.clear();
    for (auto i = now.begin(), j = pairs.begin(); i != now.end() || j != pairs.end();) {
        if (j == pairs.end() || (i != now.end() && byPair(*i, *j))) (enters.push_back(*i), ++i);
        else if (i == now.end() || byPair(*j, *i)) (exits.push_back(*j), ++j);
        else (stays.push_back(*i), ++i, ++j);
    }
    pairs.swap(now);

    // Callbacks may step or query the world: deliver from lists no one else touches.
    std::vector<PairRecord> e = std::move(enters), s = std::move(stays), x = std::move(exits);
    for (const PairRecord& r : e) deliver(Enter, r, true), deliver(Enter, r, false);
    for (const PairRecord& r : s) deliver(Stay, r, true), deliver(Stay, r, false);
    for (const PairRecord& r : x) deliver(Exit, r, true), deliver(Exit, r, false);
    enters = std::move(e);
    stays = std::move(s);
    exits = std::move(x);
}

}  // namespace engine::physics_detail
