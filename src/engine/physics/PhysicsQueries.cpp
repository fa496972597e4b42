// Ray casts, sphere casts and overlaps; the sweeps and overlap tests of the controller.
#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/physics/PhysicsInternal.h"

namespace engine {

using namespace physics_detail;

namespace {

// Answers spatial questions about the Bullet world: public ray casts, sphere casts and overlaps,
// and the controller's sweep, short surface ray and penetration test. A public query with a usable
// range calls reconcile() first, so pending rebuilds are in place, then hands Bullet a callback
// struct whose needsCollision picks bodies and whose addSingleResult maps a result back to a
// ColliderEntry. Closest-hit casts and the controller's sweep walk the broadphase through
// nearestFirst, which prunes by the callback's m_closestHitFraction; the other tests use Bullet's
// own traversal. The Impl functions at the end do not reconcile: they see the bodies as they
// stand.
constexpr float kLongestCast = 1e4f;  // metres; an "infinite" cast ends here

// Which Bullet objects a public query looks at.
struct QueryFilter {
    LayerMask mask;
    QueryTriggers triggers;
    // An object without a Body is refused before its layer is read. Triggers are dropped only for
    // QueryTriggers::Ignore; any other value lets them through.
    bool accepts(const btCollisionObject* o) const {
        const Body* b = bodyOf(o);
        return b && mask.contains(b->layer) && !(triggers == QueryTriggers::Ignore && b->trigger);
    }
};

// Bullet passes a compound's child index in m_triangleIndex, and `info` may be null when the shape
// has no parts. With -1, colliderAt still finds the collider of a single-part rigid body but gives
// null for one with several parts; static and controller bodies ignore the index.
ColliderEntry* entryOf(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) {
    const Body* b = bodyOf(o);
    if (!b) return nullptr;
    return b->colliderAt(info ? info->m_shapePart : -1, info ? info->m_triangleIndex : -1);
}

struct ClosestRay final : btCollisionWorld::RayResultCallback {
    ClosestRay(const QueryFilter& f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        return filter.accepts(static_cast<const btCollisionObject*>(p->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        ColliderEntry* e = entryOf(r.m_collisionObject, r.m_localShapeInfo);
        // Refused hits return the old fraction so that the cast is not shortened by them. The
        // comparison is strict: of two hits at the same fraction the first stays, and a hit at
        // exactly 1, the starting value, is not taken.
        if (!e || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        entry = e;
        // The flag, not the field's name, tells which frame the normal is in. Only the basis is
        // applied, since a direction must not be moved by the object's position.
        normal = normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
    QueryFilter filter;
    ColliderEntry* entry = nullptr;
    btVector3 normal{0, 0, 0};
};

// Collects hits in the order Bullet finds them, possibly several for one collider; raycastAll
// sorts and thins them.
struct AllRays final : btCollisionWorld::RayResultCallback {
    AllRays(const QueryFilter& f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        return filter.accepts(static_cast<const btCollisionObject*>(p->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        ColliderEntry* e = entryOf(r.m_collisionObject, r.m_localShapeInfo);
        if (!e) return m_closestHitFraction;
        m_collisionObject = r.m_collisionObject;
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hits.push_back({e, r.m_hitFraction, n});
        return m_closestHitFraction;  // keep going: every hit counts
    }
    struct Hit {
        ColliderEntry* entry;
        float fraction;
        btVector3 normal;
    };
    QueryFilter filter;
    std::vector<Hit> hits;
};

// A swept sphere (public casts) or the controller's capsule.
struct ClosestSweep final : btCollisionWorld::ConvexResultCallback {
    bool needsCollision(btBroadphaseProxy* p) const override {
        const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        // Without a controller this is a public cast and `filter` decides. With one, the filter is
        // not consulted: the body itself, triggers, bodies of the same object, layers that do not
        // collide and ignored pairs are left out.
        if (!controller) return filter.accepts(o);
        const Body* b = bodyOf(o);
        if (!b || b == controller || b->trigger) return false;
        // The null test matters: two bodies that both lack an owner must not count as belonging to
        // the same object.
        if (b->owner && b->owner == controller->owner) return false;
        return impl->owner.layersCollide(controller->layer, b->layer) && !impl->bodiesIgnore(*controller, *b);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        ColliderEntry* e = entryOf(r.m_hitCollisionObject, r.m_localShapeInfo);
        if (!e || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A public cast passes over what the sphere already overlaps and can still report
        // something farther on. The controller keeps hits at fraction 0, so a surface it is
        // pressed against can stop it at once.
        if (!controller && r.m_hitFraction <= 0) return m_closestHitFraction;  // overlapping at the start
        // The controller slides along what it touches: only surfaces it moves into stop it.
        if (controller && n.dot(direction) > -1e-4f) return m_closestHitFraction;
        // Reached only after every refusal above: lowering the fraction for a refused hit would
        // hide valid ones behind it.
        m_closestHitFraction = r.m_hitFraction;
        entry = e;
        normal = n;
        point = r.m_hitPointLocal;
        return r.m_hitFraction;
    }
    QueryFilter filter{};
    // Selects the controller's rules when set. `impl` must then be set too, because needsCollision
    // dereferences it, and `direction` must be the unit direction of the sweep for the slide test:
    // moving along (1,0,0), a floor normal (0,1,0) gives 0 and is ignored, a wall normal (-1,0,0)
    // gives -1 and stops it.
    const Body* controller = nullptr;
    const Impl* impl = nullptr;
    btVector3 direction{0, 0, 0};
    ColliderEntry* entry = nullptr;
    btVector3 normal{0, 0, 0}, point{0, 0, 0};
};

struct Overlaps final : btCollisionWorld::ContactResultCallback {
    bool needsCollision(btBroadphaseProxy* p) const override {
        return filter.accepts(static_cast<const btCollisionObject*>(p->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                             const btCollisionObjectWrapper* w1, int part1, int index1) override {
        // Bullet also reports points that are near but still apart; a positive distance is such a
        // gap, not an overlap.
        if (cp.getDistance() > 0) return 0;
        // Bullet may hand over the pair in either order, so the side that is not the probe is
        // looked up, with the part and index of that same side.
        const bool probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObject* o = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        const Body* b = bodyOf(o);
        if (!b) return 0;
        // One collider can be added once per contact point; overlapSphere removes the repeats.
        if (ColliderEntry* e = probeFirst ? b->colliderAt(part1, index1) : b->colliderAt(part0, index0)) found.push_back(e);
        return 0;
    }
    QueryFilter filter{};
    const btCollisionObject* probe = nullptr;
    std::vector<ColliderEntry*> found;
};

// Keeps the deepest contact alone rather than a sum, so the push resolves one overlap and others
// may remain after it.
struct Penetrations final : btCollisionWorld::ContactResultCallback {
    bool needsCollision(btBroadphaseProxy* p) const override {
        const Body* b = bodyOf(static_cast<const btCollisionObject*>(p->m_clientObject));
        if (!b || b == self || b->trigger || (b->owner && b->owner == self->owner)) return false;
        return impl->owner.layersCollide(self->layer, b->layer) && !impl->bodiesIgnore(*self, *b);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const float d = cp.getDistance();
        // Distances are negative when overlapping. Depths up to 1e-4 are treated as touching,
        // which keeps a resting controller from being pushed for rounding noise.
        if (d >= -1e-4f || d >= deepest) return 0;
        deepest = d;
        // The normal on B points towards A: move the controller along it when it is A.
        const btVector3 n = w0->getCollisionObject() == self->object.get() ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        // The depth is -d, so the push has positive length: d = -0.02 with n = (0,1,0) gives
        // (0,0.02,0).
        push = n * -d;
        return 0;
    }
    const Body* self = nullptr;
    const Impl* impl = nullptr;
    float deepest = 0;
    btVector3 push{0, 0, 0};
};

// A ray that sees what the controller collides with.
struct ControllerRay final : btCollisionWorld::ClosestRayResultCallback {
    ControllerRay(const btVector3& a, const btVector3& b) : ClosestRayResultCallback(a, b) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        const Body* b = bodyOf(static_cast<const btCollisionObject*>(p->m_clientObject));
        if (!b || b == self || b->trigger || (b->owner && b->owner == self->owner)) return false;
        return impl->owner.layersCollide(self->layer, b->layer) && !impl->bodiesIgnore(*self, *b);
    }
    const Body* self = nullptr;
    const Impl* impl = nullptr;
};

// A ray against a box, exactly, in the box's frame (Bullet's general convex cast costs several
// times more). A ray that starts inside the box does not hit it.
void rayBox(btCollisionObject& o, const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& cb) {
    const auto& box = *static_cast<const btBoxShape*>(o.getCollisionShape());
    // Bullet stores a box's half extents less the collision margin; this call adds it back to give
    // the full size.
    const btVector3 h = box.getHalfExtentsWithMargin();
    const btTransform& t = o.getWorldTransform();
    const btVector3 a = t.invXform(from), b = t.invXform(to), d = b - a;
    float t0 = 0, t1 = 1;
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces would divide by almost zero. It misses if it runs
        // outside them; otherwise the axis sets no limit.
        if (std::abs(d[i]) < 1e-12f) {
            if (a[i] < -h[i] || a[i] > h[i]) return;
            continue;
        }
        float n = (-h[i] - a[i]) / d[i], f = (h[i] - a[i]) / d[i];
        float s = -1;
        // Travelling in the negative direction, the ray enters through the high face, so the entry
        // and exit swap and the normal turns positive.
        if (n > f) std::swap(n, f), s = 1;
        // Only an entry beyond the start sets the axis. From inside or on the surface, no entry
        // exceeds 0 and `axis` stays -1.
        if (n > t0) t0 = n, axis = i, sign = s;
        t1 = std::min(t1, f);
        if (t0 > t1) return;
    }
    if (axis < 0) return;  // starts inside
    btVector3 local(0, 0, 0);
    local[axis] = sign;
    // No shape info is passed, which entryOf turns into index -1. The normal is already rotated to
    // world space, hence the `true` below.
    btCollisionWorld::LocalRayResult r(&o, nullptr, t.getBasis() * local, t0);
    cb.addSingleResult(r, true);
}

// Bullet's ray and sweep tests visit every object whose bounds the cast crosses, however far
// behind the first hit. This walk of the same broadphase trees goes nearest first and stops
// at the first hit, so a long cast costs about what a short one does. `pad` is the half size
// of the swept shape (zero for a ray).
template <class Leaf>
void nearestFirst(btDbvtBroadphase& bp, const btVector3& from, const btVector3& to, const btVector3& pad,
                  const btScalar& closest, Leaf leaf) {
    // `closest` is a reference to the callback's fraction, which `leaf` lowers as it finds hits; a
    // copy would leave the walk with nothing to prune by.
    const btVector3 d = to - from;
    // The large value only avoids a division by zero: `enter` handles an axis with d[i] == 0
    // before it would use inv[i].
    const btVector3 inv(d.x() != 0 ? 1 / d.x() : BT_LARGE_FLOAT, d.y() != 0 ? 1 / d.y() : BT_LARGE_FLOAT, d.z() != 0 ? 1 / d.z() : BT_LARGE_FLOAT);
    // Entry fraction of the cast into a box, or 2 when it misses.
    auto enter = [&](const btDbvtVolume& v) {
        float t0 = 0, t1 = 1;
        for (int i = 0; i < 3; ++i) {
            // Growing the bounds by the half size lets the swept shape be treated as a point
            // moving along the cast. This relies on the shape being centred on its origin.
            const float lo = v.Mins()[i] - pad[i], hi = v.Maxs()[i] + pad[i];
            if (d[i] == 0) {
                if (from[i] < lo || from[i] > hi) return 2.0f;
                continue;
            }
            float a = (lo - from[i]) * inv[i], b = (hi - from[i]) * inv[i];
            if (a > b) std::swap(a, b);
            t0 = std::max(t0, a);
            t1 = std::min(t1, b);
            if (t0 > t1) return 2.0f;
        }
        return t0;
    };
    struct Entry {
        const btDbvtNode* node;
        float t;
    };
    static std::vector<Entry> stack;  // one game thread, and no leaf casts again
    stack.clear();
    // The broadphase keeps two trees, for moving and for settled proxies, and a hit may be in
    // either.
    for (const btDbvt& set : bp.m_sets)
        if (set.m_root)
            if (const float t = enter(set.m_root->volume); t <= 1) stack.push_back({set.m_root, t});
    // The stack is popped from the back, so the root entered sooner must be last.
    if (stack.size() == 2 && stack[0].t < stack[1].t) std::swap(stack[0], stack[1]);
    while (!stack.empty()) {
        const Entry e = stack.back();
        stack.pop_back();
        // `closest` may have dropped since this node was pushed: one pushed at 0.6 is skipped once
        // a hit at 0.3 is known. The walk goes depth first, so the first hit need not be the
        // nearest; the result still is, because a node's entry fraction is never later than a hit
        // inside it.
        if (e.t > closest) continue;
        if (e.node->isleaf()) {
            leaf(static_cast<btBroadphaseProxy*>(e.node->data));
            continue;
        }
        const float ta = enter(e.node->childs[0]->volume), tb = enter(e.node->childs[1]->volume);
        const bool aFirst = ta <= tb;
        const Entry near{e.node->childs[aFirst ? 0 : 1], aFirst ? ta : tb}, far{e.node->childs[aFirst ? 1 : 0], aFirst ? tb : ta};
        // Far goes in first so that near is popped next. A missed child has t = 2, above any
        // fraction, and is dropped by the same comparison.
        if (far.t <= closest) stack.push_back(far);
        if (near.t <= closest) stack.push_back(near);
    }
}

void closestRayTest(btDbvtBroadphase& bp, const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& cb) {
    const btTransform fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to);
    nearestFirst(bp, from, to, btVector3(0, 0, 0), cb.m_closestHitFraction, [&](btBroadphaseProxy* proxy) {
        if (!cb.needsCollision(proxy)) return;
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // Only an object whose whole shape is a box takes the short way; a compound of boxes goes
        // to Bullet, which supplies the child index.
        if (o->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE) rayBox(*o, from, to, cb);
        else btCollisionWorld::rayTestSingle(fromT, toT, o, o->getCollisionShape(), o->getWorldTransform(), cb);
    });
}

void closestSweepTest(btDbvtBroadphase& bp, const btConvexShape& shape, const btVector3& from, const btVector3& to,
                      btCollisionWorld::ConvexResultCallback& cb) {
    const btTransform fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to);
    btVector3 mn, mx;
    // Taken without rotation, which matches the sweep: both of its transforms have the identity
    // rotation.
    shape.getAabb(btTransform::getIdentity(), mn, mx);
    nearestFirst(bp, from, to, (mx - mn) * 0.5f, cb.m_closestHitFraction, [&](btBroadphaseProxy* proxy) {
        if (!cb.needsCollision(proxy)) return;
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        btCollisionWorld::objectQuerySingle(&shape, fromT, toT, o, o->getCollisionShape(), o->getWorldTransform(), cb, 0);
    });
}

RaycastHit makeHit(ColliderEntry* e, const Vec3& point, const btVector3& normal, float distance) {
    RaycastHit h;
    h.collider = Ref<Collider>(e->collider);
    h.object = Ref<SceneObject>(&e->collider->object());
    h.point = point;
    // A zero normal stays zero, since normalising it would divide by zero.
    h.normal = glm::length(vec(normal)) > 0 ? glm::normalize(vec(normal)) : Vec3(0);
    h.distance = distance;
    return h;
}

// Prepares the range and refuses a zero direction or a distance that is not positive; the negated
// comparisons also refuse NaN. `maxDistance` is changed in place, and callers must scale fractions
// by the new value: infinity becomes 10000, so a fraction of 0.25 means 2500 metres. Direction
// length plays no part in the range.
bool castRange(const Vec3& direction, float& maxDistance, Vec3& dir) {
    const float len = glm::length(direction);
    if (!(len > 1e-9f) || !(maxDistance > 0)) return false;
    dir = direction / len;
    maxDistance = std::min(maxDistance, kLongestCast);
    return true;
}

}  // namespace

// ---- public queries ----

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance) {
    return raycast(origin, direction, hit, maxDistance, defaultMask_, QueryTriggers::Collide);
}

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                           QueryTriggers triggers) {
    // Cleared before any early return, so a miss never leaves an older hit in the caller's
    // variable.
    hit = RaycastHit{};
    Vec3 dir;
    if (!castRange(direction, maxDistance, dir)) return false;
    impl_->reconcile();
    const btVector3 from = bt(origin), to = bt(origin + dir * maxDistance);
    ClosestRay cb(QueryFilter{mask, triggers});
    // A ray from below a height field passes up through it.
    cb.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    closestRayTest(impl_->broadphase, from, to, cb);
    if (!cb.entry) return false;
    const float d = cb.m_closestHitFraction * maxDistance;
    hit = makeHit(cb.entry, origin + dir * d, cb.normal, d);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 LayerMask mask, QueryTriggers triggers) {
    std::vector<RaycastHit> out;
    Vec3 dir;
    if (!castRange(direction, maxDistance, dir)) return out;
    impl_->reconcile();
    AllRays cb(QueryFilter{mask, triggers});
    cb.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    impl_->dynamics.rayTest(bt(origin), bt(origin + dir * maxDistance), cb);
    // Nearest first, which the loop below depends on: the first hit kept for a collider is then
    // its closest.
    std::stable_sort(cb.hits.begin(), cb.hits.end(), [](const AllRays::Hit& a, const AllRays::Hit& b) { return a.fraction < b.fraction; });
    for (const auto& h : cb.hits) {
        // A height field reports each triangle crossed: keep the nearest.
        if (std::any_of(out.begin(), out.end(), [&](const RaycastHit& r) { return r.collider.get() == h.entry->collider; })) continue;
        const float d = h.fraction * maxDistance;
        out.push_back(makeHit(h.entry, origin + dir * d, h.normal, d));
    }
    return out;
}

bool PhysicsWorld::sphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float maxDistance) {
    return sphereCast(origin, radius, direction, hit, maxDistance, defaultMask_, QueryTriggers::Collide);
}

bool PhysicsWorld::sphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float maxDistance,
                              LayerMask mask, QueryTriggers triggers) {
    hit = RaycastHit{};
    Vec3 dir;
    if (!castRange(direction, maxDistance, dir)) return false;
    // A zero, negative or NaN radius becomes a plain ray. Passing the range that is already
    // clamped is harmless, as clamping it again changes nothing.
    if (!(radius > 0)) return raycast(origin, direction, hit, maxDistance, mask, triggers);
    impl_->reconcile();
    btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), bt(origin));
    const btTransform to(btQuaternion::getIdentity(), bt(origin + dir * maxDistance));
    ClosestSweep cb;
    cb.filter = QueryFilter{mask, triggers};
    closestSweepTest(impl_->broadphase, sphere, from.getOrigin(), to.getOrigin(), cb);
    if (!cb.entry) return false;
    const float d = cb.m_closestHitFraction * maxDistance;
    // The distance is how far the sphere's centre travelled, not how far away the point is: radius
    // 0.5 towards a wall 10 metres off gives 9.5, with the point at 10.
    hit = makeHit(cb.entry, vec(cb.point), cb.normal, d);
    return true;
}

namespace {

// Whether the segment from `o` along the unit `d` for `length` meets the box.
bool segmentMeetsBox(const btVector3& o, const btVector3& d, float length, const btVector3& mn, const btVector3& mx) {
    float t0 = 0, t1 = length;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < mn[i] || o[i] > mx[i]) return false;
            continue;
        }
        float a = (mn[i] - o[i]) / d[i], b = (mx[i] - o[i]) / d[i];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    return true;
}

}  // namespace

// A cheap test made without a cast. True means only that the sphere's path comes near the bounds
// of a tagged object's collider; the shape itself may be missed, and no layer mask or trigger
// choice is applied.
bool PhysicsWorld::sphereCastMayMeetTag(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                                        std::string_view tag) {
    Vec3 dir;
    if (!castRange(direction, maxDistance, dir)) return false;
    impl_->reconcile();
    // The cast walks the broadphase: what it meets lies in a body's bounds there, so the swept
    // sphere must pass through those bounds grown by its radius (and a hair).
    const btVector3 grow(std::max(radius, 0.0f) + 0.01f, std::max(radius, 0.0f) + 0.01f, std::max(radius, 0.0f) + 0.01f);
    for (const auto& [seq, oe] : impl_->objects) {
        if (oe->colliders.empty() || !oe->object->compareTag(tag)) continue;
        for (const ColliderEntry* e : oe->colliders) {
            // A collider with no Bullet object, or one not in the broadphase, has no bounds to
            // test and is passed over.
            const btBroadphaseProxy* p = e->body && e->body->object ? e->body->object->getBroadphaseHandle() : nullptr;
            if (p && segmentMeetsBox(bt(origin), bt(dir), maxDistance, p->m_aabbMin - grow, p->m_aabbMax + grow)) return true;
        }
    }
    return false;
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const Vec3& center, float radius, LayerMask mask, QueryTriggers triggers) {
    std::vector<Collider*> out;
    if (!(radius > 0)) return out;
    impl_->reconcile();
    btSphereShape sphere(radius);
    // The probe is never added to the world and carries no Body, so the callback recognises it by
    // address.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(center)));
    Overlaps cb;
    cb.filter = QueryFilter{mask, triggers};
    cb.probe = &probe;
    impl_->dynamics.contactTest(&probe, cb);
    // Ordering by id makes the result follow the order the colliders joined, not Bullet's
    // traversal, and puts repeats side by side as std::unique needs.
    std::sort(cb.found.begin(), cb.found.end(), [](const ColliderEntry* a, const ColliderEntry* b) { return a->id < b->id; });
    cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
    for (ColliderEntry* e : cb.found) out.push_back(e->collider);
    return out;
}

namespace physics_detail {

bool Impl::sweepController(const Body& cc, const btConvexShape& shape, const Vec3& from, const Vec3& to, SweepHit& out) {
    out = SweepHit{};
    const Vec3 d = to - from;
    // Too short a move has no dependable direction to normalise, so it reports no hit, with `out`
    // already reset.
    if (glm::length(d) < 1e-7f) return false;
    ClosestSweep cb;
    cb.controller = &cc;
    cb.impl = this;
    cb.direction = bt(glm::normalize(d));
    closestSweepTest(broadphase, shape, bt(from), bt(to), cb);
    if (!cb.entry) return false;
    out.hit = true;
    out.fraction = cb.m_closestHitFraction;
    out.point = vec(cb.point);
    // Unlike makeHit, a missing normal becomes straight up, so the controller always gets a unit
    // vector.
    out.normal = glm::length(vec(cb.normal)) > 0 ? glm::normalize(vec(cb.normal)) : Vec3(0, 1, 0);
    out.collider = cb.entry;
    return true;
}

// `dir` must be of unit length for `length` to be a distance. `normal` is written only when the
// ray hits.
bool Impl::surfaceNormal(const Body& cc, const Vec3& from, const Vec3& dir, float length, Vec3& normal) {
    const btVector3 a = bt(from), b = bt(from + dir * length);
    ControllerRay cb(a, b);
    cb.self = &cc;
    cb.impl = this;
    dynamics.rayTest(a, b, cb);
    if (!cb.hasHit()) return false;
    normal = glm::normalize(vec(cb.m_hitNormalWorld));
    return true;
}

bool Impl::penetration(Body& cc, Vec3& push) {
    Penetrations cb;
    cb.self = &cc;
    cb.impl = this;
    dynamics.contactTest(cc.object.get(), cb);
    push = vec(cb.push);
    // `deepest` starts at 0 and changes only for a counted overlap, so false comes with a zero
    // push.
    return cb.deepest < 0;
}

}  // namespace physics_detail
}  // namespace engine
