// The controller's move: out of anything it was pushed into, then three sweeps of its capsule:
// up by the step height (and any upward motion), sideways with sliding, and down by the step
// height (and any downward motion). A step lower than `stepOffset` is thus walked onto; a
// taller one stops the sideways sweep. Coming down on something taller than a step, or on a
// slope steeper than `slopeLimit`, undoes the step.
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

using namespace physics_detail;

uint32_t CharacterController::move(const Vec3& motion) {
    PhysicsWorld* p = physics(world());
    if (!p || !inWorld()) {
        logWarning("'", object().path(), "' CharacterController.move: the controller is not active");
        return flags_;
    }
    return p->moveController(*this, motion);
}

bool CharacterController::simpleMove(const Vec3& speed) {
    const float dt = world().time().deltaTime;
    const PhysicsWorld* p = physics(world());
    const float g = p ? -p->gravity().y : 9.81f;
    fallSpeed_ = isGrounded() ? g * dt : fallSpeed_ + g * dt;
    move(Vec3(speed.x * dt, -fallSpeed_ * dt, speed.z * dt));
    return isGrounded();
}

namespace {

struct MoveState {
    Vec3 pos;  // capsule middle
    uint32_t flags = kCollidedNone;
    std::vector<SweepHit> hits;
    bool steppedOntoSteep = false;
};

}  // namespace

uint32_t PhysicsWorld::moveController(CharacterController& cc, const Vec3& motion) {
    ColliderEntry* e = cc.entry_;
    if (!e) return cc.flags_;
    impl_->reconcile();
    if (!(cc.shape() == e->applied)) impl_->refreshController(*e);
    Body* body = e->body;
    if (!body || body->kind != BodyKind::Controller) return cc.flags_;
    const float dt = world_.time().deltaTime;
    if (glm::length(motion) < cc.minMoveDistance) {
        cc.velocity_ = Vec3(0);
        return cc.flags_;
    }

    Transform& tr = cc.object().transform();
    const Pose op = poseOf(cc.object());
    const Vec3 start = impl_->bodyPose(*body, op).position;
    const Vec3 centerOffset = start - op.position;
    const auto& shape = *static_cast<const btConvexShape*>(body->shape);
    const float skin = std::max(cc.skinWidth, 1e-4f);
    const float cosSlope = std::cos(glm::radians(std::clamp(cc.slopeLimit, 0.0f, 90.0f)));
    const float halfHeight = std::max(e->applied.height * 0.5f, e->applied.radius);
    const float footSphere = halfHeight - e->applied.radius;  // height of the lower cap's centre below the middle

    auto place = [&](const Vec3& middle) {
        body->object->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(middle)));
    };

    // Out of anything that was pushed into the capsule (a door, a body, a teleport).
    Vec3 pos = start;
    place(pos);
    for (int i = 0; i < 4; ++i) {
        Vec3 push;
        if (!impl_->penetration(*body, push)) break;
        pos += push + (glm::length(push) > 0 ? glm::normalize(push) * skin * 0.5f : Vec3(0));
        place(pos);
    }

    // Sweeps `delta` from s.pos; returns the part of it travelled.
    auto sweep = [&](MoveState& s, const Vec3& delta, SweepHit& hit) -> Vec3 {
        const float len = glm::length(delta);
        if (len < 1e-7f) return Vec3(0);
        if (!impl_->sweepController(*body, shape, s.pos, s.pos + delta, hit)) return delta;
        const float travel = std::max(0.0f, hit.fraction * len - skin);
        return delta / len * travel;
    };

    const bool grounded = cc.isGrounded();
    const Vec3 horizontal(motion.x, 0, motion.z);
    const float upMotion = std::max(motion.y, 0.0f), downMotion = std::max(-motion.y, 0.0f);

    auto run = [&](bool allowStep) {
        MoveState s;
        s.pos = pos;
        const float stepUp = allowStep && grounded && glm::length(horizontal) > 1e-6f ? std::max(cc.stepOffset, 0.0f) : 0.0f;
        // Up.
        float raised = 0;
        if (upMotion + stepUp > 0) {
            SweepHit hit;
            const Vec3 d = sweep(s, Vec3(0, upMotion + stepUp, 0), hit);
            s.pos += d;
            raised = d.y;
            if (hit.hit) {
                s.hits.push_back(hit);
                if (upMotion > 0) s.flags |= kCollidedAbove;
            }
        }
        const float stepPart = std::max(0.0f, raised - upMotion);
        // Sideways, sliding along what it meets.
        Vec3 remaining = horizontal;
        for (int i = 0; i < 4 && glm::length(remaining) > 1e-6f; ++i) {
            SweepHit hit;
            const Vec3 d = sweep(s, remaining, hit);
            s.pos += d;
            if (!hit.hit) break;
            s.hits.push_back(hit);
            s.flags |= kCollidedSides;
            Vec3 left = remaining - d;
            const Vec3 n = hit.normal;
            if (n.y >= cosSlope) {
                left -= n * glm::dot(left, n);  // a walkable slope: follow it up
            } else {
                // A wall or a steep slope: slide sideways, never up it.
                Vec3 nh(n.x, 0, n.z);
                nh = glm::length(nh) > 1e-6f ? glm::normalize(nh) : n;
                left -= nh * glm::dot(left, nh);
                left.y = std::min(left.y, 0.0f);
            }
            // Sliding must not turn back against the wanted motion.
            if (glm::dot(left, horizontal) <= 0) break;
            remaining = left;
        }
        // Down. The probe reaches a skin width further: ground closer than that is stood on
        // (the capsule settles a skin width above it) rather than fallen towards.
        const float down = downMotion + stepPart;
        if (down > 0) {
            SweepHit hit;
            const Vec3 d = sweep(s, Vec3(0, -(down + 2 * skin), 0), hit);
            s.pos += hit.hit ? d : Vec3(0, -down, 0);
            if (hit.hit) {
                s.hits.push_back(hit);
                if (hit.point.y <= s.pos.y - footSphere + 1e-3f) s.flags |= kCollidedBelow;
                // What the raised capsule came down on must be no taller than a step.
                if (stepPart > 0 && hit.point.y > pos.y - halfHeight + cc.stepOffset + skin) s.steppedOntoSteep = true;
                else if (stepPart > 0 && hit.normal.y < cosSlope && s.pos.y > pos.y + 1e-3f) {
                    // Resting on the edge of a step gives a slanted normal: the step's top
                    // just inside the edge tells a step from a steep slope.
                    Vec3 nh(hit.normal.x, 0, hit.normal.z);
                    nh = glm::length(nh) > 1e-6f ? glm::normalize(nh) : Vec3(0);
                    Vec3 top;
                    const Vec3 probe = hit.point - nh * 0.02f + Vec3(0, 0.05f, 0);
                    if (!impl_->surfaceNormal(*body, probe, Vec3(0, -1, 0), 0.1f, top) || top.y < cosSlope) s.steppedOntoSteep = true;
                }
            }
        }
        return s;
    };

    MoveState s = run(true);
    if (s.steppedOntoSteep) s = run(false);

    place(s.pos);
    impl_->dynamics.updateSingleAabb(body->object.get());
    tr.setPosition(s.pos - centerOffset);
    markSynced(*body, cc.object());
    cc.flags_ = s.flags;
    cc.velocity_ = dt > 0 ? (s.pos - start) / dt : Vec3(0);

    // One hit per collider met, delivered once the controller stands where it ended.
    std::vector<ControllerHit> hits;
    std::vector<uint32_t> seen;
    const float moveLength = glm::length(motion);
    for (const SweepHit& h : s.hits) {
        if (!h.collider || std::find(seen.begin(), seen.end(), h.collider->id) != seen.end()) continue;
        seen.push_back(h.collider->id);
        ControllerHit ch;
        ch.collider = Ref<Collider>(h.collider->collider);
        ch.object = Ref<SceneObject>(&h.collider->collider->object());
        ch.point = h.point;
        ch.normal = h.normal;
        ch.moveDirection = moveLength > 0 ? motion / moveLength : Vec3(0);
        ch.moveLength = moveLength;
        hits.push_back(ch);
    }
    if (!hits.empty()) {
        std::vector<Handle> comps;
        for (const auto& c : cc.object().components()) comps.push_back(c->handle());
        for (const ControllerHit& ch : hits)
            for (Handle h : comps) {
                auto* c = dynamic_cast<Component*>(detail::HandleTable::get(h));
                if (!c || c->isRemoved() || !c->object().activeInHierarchy() || !ch.collider) continue;
                c->onControllerHit(ch);
            }
    }
    return s.flags;
}

}  // namespace engine
