// The level's mechanisms as the bot reads them from the scene.
#include "autoplay/Interactions.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/events/Traps.h"
#include "game/interaction/Item.h"
#include "game/interaction/SkaffDoorOpen.h"
#include "game/player/DamagOnTrig.h"

namespace autoplay::interactions {

using engine::SceneObject;
using engine::Vec3;

namespace {

float dotFlat(const Vec3& a, const Vec3& b) { return a.x * b.x + a.z * b.z; }

// The solid boxes of an object and its children.
std::vector<Box> solidBoxes(SceneObject& o) {
    std::vector<Box> out;
    for (auto* c : o.getComponentsInChildren<engine::Collider>()) {
        if (c->isTrigger || !c->inWorld()) continue;
        const engine::Bounds b = c->bounds();
        out.push_back({b.min, b.max});
    }
    return out;
}

// Half the width of a box along a flat direction.
float halfAlong(const engine::Bounds& b, const Vec3& dir) {
    const Vec3 s = b.size();
    return 0.5f * (std::abs(dir.x) * s.x + std::abs(dir.z) * s.z);
}

}  // namespace

std::vector<Gate> shutGates(engine::World& w) {
    std::vector<Gate> out;
    const auto gates = w.findObjectsOfType<game::DoorOpenOnEvent>();
    if (gates.empty()) return out;
    const auto items = w.findObjectsOfType<game::Item>();
    for (auto* g : gates) {
        if (g->_doorOpn || !g->object().activeInHierarchy()) continue;
        Gate gate;
        gate.object = &g->object();
        gate.boxes = solidBoxes(g->object());
        if (gate.boxes.empty()) continue;  // nothing of it stands in the way
        // The padlock whose opening fires this gate's opening.
        for (auto* it : items) {
            if (it->_choseMove != game::ChouseMove::_zamokEvent || it->_zamokOky || !it->object().activeInHierarchy()) continue;
            for (const auto& a : it->_event.actions)
                if (a.target.get() == gate.object) {
                    gate.padlock = &it->object();
                    gate.key = std::max(0, it->ZamokIndex);
                }
        }
        out.push_back(std::move(gate));
    }
    return out;
}

SceneObject* shutDrawerOver(const SceneObject& thing) {
    for (SceneObject* p = thing.parent(); p; p = p->parent())
        if (auto* d = p->getComponent<game::SkaffDoorOpen>(); d && !d->_door) return d->_open && !d->_opennow ? nullptr : p;
    return nullptr;
}

SceneObject* drawerHolding(const SceneObject& thing) {
    for (SceneObject* p = thing.parent(); p; p = p->parent())
        if (auto* d = p->getComponent<game::SkaffDoorOpen>(); d && !d->_door) return p;
    return nullptr;
}

bool passable(const game::SkaffDoorOpen& d) {
    // A kit leaf 1.46 m wide leaves 0.85 m of the doorway free at 65 degrees: room for his
    // body (0.7 m) to pass.
    constexpr float kWide = 65;
    return d._door && d._open && d.i >= std::min(kWide, 0.8f * float(d._angldoor));
}

bool opened(const SceneObject& s) {
    if (auto* d = s.getComponent<game::SkaffDoorOpen>(); d && d->_door) return passable(*d);
    if (auto* d = s.getComponent<game::SkaffDoorOpen>(); d && !d->_door) return d->_open && !d->_opennow;
    if (auto* it = s.getComponent<game::Item>(); it && it->_choseMove == game::ChouseMove::_zamokEvent) return it->_zamokOky;
    return false;
}

namespace {
Vec3 flatUnit(const Vec3& v) {
    const float n = std::max(1e-4f, std::hypot(v.x, v.z));
    return Vec3(v.x / n, 0, v.z / n);
}
// Turns a flat direction about the vertical as the leaf's own turn does.
Vec3 turned(const Vec3& v, float degrees) {
    const float a = degrees * float(M_PI) / 180.0f, c = std::cos(a), s = std::sin(a);
    return Vec3(v.x * c + v.z * s, 0, -v.x * s + v.z * c);
}
// A hinged leaf seen from above: from its hinge (its origin) along `along` for `width` metres
// when shut, swinging towards `swing` as it opens.
struct Leaf {
    Vec3 hinge{0, 0, 0}, along{1, 0, 0}, swing{0, 0, 1};
    float width = 0;
};
Leaf leafOf(const SceneObject& leaf) {
    Leaf l;
    l.hinge = leaf.transform().position();
    for (auto* c : leaf.getComponents<engine::Collider>())
        if (!c->isTrigger && c->inWorld()) {
            const Vec3 v = c->bounds().center() - l.hinge;
            l.width = 2 * std::hypot(v.x, v.z);  // the panel's middle is half its width out
            l.along = flatUnit(v);
            break;
        }
    // Where it lies shut: its opening turned back.
    const auto* d = leaf.getComponent<game::SkaffDoorOpen>();
    const bool invert = d && d->_invertDoor;
    const float opened = d ? d->i : 0;
    l.along = turned(l.along, invert ? opened : -opened);
    l.swing = invert ? Vec3(-l.along.z, 0, l.along.x) : Vec3(l.along.z, 0, -l.along.x);
    return l;
}
}  // namespace

// A door's leaf turns about its own origin, the hinge.
bool swingsTowards(const SceneObject& leaf, const Vec3& at) {
    const Leaf l = leafOf(leaf);
    return dotFlat(at - l.hinge, l.swing) > 0;
}

bool inSwing(const SceneObject& leaf, const Vec3& at) {
    const Leaf l = leafOf(leaf);
    const Vec3 d = at - l.hinge;
    constexpr float kBody = 0.45f;
    return dotFlat(d, l.swing) > 0 && std::hypot(d.x, d.z) < l.width + kBody;
}

namespace {
std::optional<Vec3> onMesh(engine::World& w, const Vec3& at) {
    engine::NavMesh* nav = engine::navMesh(w);
    engine::NavHit hit;
    if (!nav || !nav->samplePosition(at, 0.6f, hit)) return std::nullopt;
    return hit.position;
}
}  // namespace

std::optional<Vec3> useStand(engine::World& w, const SceneObject& thing, bool openingSide) {
    const auto* d = thing.getComponent<game::SkaffDoorOpen>();
    if (!d) return std::nullopt;
    if (!d->_door) {
        // A drawer slides out along its own Z (or X): he stands before its front.
        if (!openingSide) return std::nullopt;
        Vec3 front{0, 0, 0};
        bool found = false;
        for (auto* c : thing.getComponents<engine::Collider>())
            if (c->inWorld()) front = c->bounds().center(), found = true;
        if (!found) return std::nullopt;
        const Vec3 out = flatUnit(d->_xPosition ? thing.transform().right() : thing.transform().forward());
        return onMesh(w, Vec3(front.x, thing.transform().position().y, front.z) + out * 0.85f);
    }
    const Leaf l = leafOf(thing);
    if (l.width <= 0) return std::nullopt;
    const Vec3 middle = l.hinge + l.along * (l.width * 0.5f);
    // Beyond the swing on the side it opens to, else a step off.
    return onMesh(w, middle + l.swing * (openingSide ? l.width + 0.6f : -1.1f));
}

namespace {
float cross2(const Vec3& a, const Vec3& b) { return a.x * b.z - a.z * b.x; }
bool segmentsMeet(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
    const Vec3 r = b - a, q = d - c;
    const float den = cross2(r, q);
    if (std::abs(den) < 1e-6f) return false;
    const float t = cross2(c - a, q) / den, u = cross2(c - a, r) / den;
    return t >= 0 && t <= 1 && u >= 0 && u <= 1;
}
}  // namespace

std::optional<Vec3> roundLeaf(engine::World& w, const Vec3& from, const Vec3& to) {
    // A leaf from its hinge along the hinge object's +X, as wide as its solid parts reach.
    auto round = [&](const SceneObject& hingeObject, bool childrenToo) -> std::optional<Vec3> {
        const Vec3 hinge = hingeObject.transform().position();
        if (std::hypot(hinge.x - from.x, hinge.z - from.z) > 3) return std::nullopt;
        const auto colliders = childrenToo ? hingeObject.getComponentsInChildren<engine::Collider>() : hingeObject.getComponents<engine::Collider>();
        // It lies from the hinge towards its panel's middle.
        Vec3 along{0, 0, 0};
        for (auto* c : colliders)
            if (!c->isTrigger && c->inWorld()) {
                along = flatUnit(c->bounds().center() - hinge);
                break;
            }
        float width = 0;
        for (auto* c : colliders)
            if (!c->isTrigger && c->inWorld()) {
                const engine::Bounds b = c->bounds();
                for (const float x : {b.min.x, b.max.x})
                    for (const float z : {b.min.z, b.max.z}) width = std::max(width, dotFlat(Vec3(x, 0, z) - hinge, along));
            }
        if (width <= 0) return std::nullopt;
        const Vec3 end = hinge + along * width;
        if (!segmentsMeet(from, to, hinge, end)) return std::nullopt;
        return end + along * 0.7f;
    };
    for (auto* d : w.findObjectsOfType<game::SkaffDoorOpen>())
        if (d->_door && d->_open)
            if (auto p = round(d->object(), false)) return p;
    // A gate that an event swung open turns about its own origin too.
    for (auto* g : w.findObjectsOfType<game::DoorOpenOnEvent>())
        if (g->_doorOpn && g->object().activeInHierarchy())
            if (auto p = round(g->object(), true)) return p;
    return std::nullopt;
}

std::vector<Box> openGateLeaves(engine::World& w) {
    std::vector<Box> out;
    for (auto* g : w.findObjectsOfType<game::DoorOpenOnEvent>())
        if (g->_doorOpn && g->object().activeInHierarchy())
            for (const Box& b : solidBoxes(g->object())) out.push_back(b);
    return out;
}

int lockKey(const SceneObject& s) {
    if (auto* d = s.getComponent<game::SkaffDoorOpen>()) return std::max(0, d->ZamokIndex);
    if (auto* it = s.getComponent<game::Item>(); it && it->_choseMove == game::ChouseMove::_zamokEvent) return std::max(0, it->ZamokIndex);
    return -1;
}

bool withinHand(engine::World& w, const Vec3& stand, const SceneObject& thing) {
    // What the hand goes for: its body (a drawer's front, not the foot of its chest).
    Vec3 at = thing.transform().position();
    for (auto* c : thing.getComponents<engine::Collider>())
        if (c->inWorld()) {
            at = c->bounds().center();
            break;
        }
    // Beyond an arm and a step it is not in reach, seen through a window or not.
    constexpr float kArm = 2.0f;
    if (std::hypot(at.x - stand.x, at.z - stand.z) > kArm) return false;
    engine::PhysicsWorld* ph = engine::physics(w);
    if (!ph) return true;
    const Vec3 from = stand + Vec3(0, 1.0f, 0);
    const Vec3 d = at - from;
    const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (len < 0.1f) return true;
    engine::RaycastHit hit;
    if (!ph->raycast(from, d * (1.0f / len), hit, len, ph->defaultRaycastLayers(), engine::QueryTriggers::Ignore)) return true;
    // What holds it (a shelf's board) stands close about it, closer than a wall's face behind
    // which it lies; a chest of drawers holds it whole.
    if (hit.distance > len - 0.25f) return true;
    const SceneObject* drawer = drawerHolding(thing);
    const SceneObject* chest = drawer && drawer->parent() ? drawer->parent() : drawer;
    for (const SceneObject* o = hit.object.get(); o && chest; o = o->parent())
        if (o == chest) return true;
    return false;
}

bool crosses(const std::vector<Vec3>& line, const std::vector<Box>& boxes) {
    for (size_t i = 1; i < line.size(); ++i) {
        const Vec3 a = line[i - 1], b = line[i];
        for (const Box& box : boxes) {
            if (std::max(a.y, b.y) + 1.0f < box.min.y || std::min(a.y, b.y) > box.max.y) continue;
            // The segment against the box from above (slab clipping).
            float t0 = 0, t1 = 1;
            const float d[2] = {b.x - a.x, b.z - a.z}, o[2] = {a.x, a.z};
            const float lo[2] = {box.min.x, box.min.z}, hi[2] = {box.max.x, box.max.z};
            bool hit = true;
            for (int k = 0; k < 2 && hit; ++k) {
                if (std::abs(d[k]) < 1e-6f) {
                    hit = o[k] >= lo[k] && o[k] <= hi[k];
                    continue;
                }
                float u = (lo[k] - o[k]) / d[k], v = (hi[k] - o[k]) / d[k];
                if (u > v) std::swap(u, v);
                t0 = std::max(t0, u);
                t1 = std::min(t1, v);
                hit = t0 <= t1;
            }
            if (!hit) continue;
            // At its height where it crosses the box from above (a stair's way passes over a
            // door below).
            const float y0 = a.y + (b.y - a.y) * t0, y1 = a.y + (b.y - a.y) * t1;
            if (std::max(y0, y1) + 1.0f >= box.min.y && std::min(y0, y1) <= box.max.y) return true;
        }
    }
    return false;
}

bool moves(const game::DamagOnTrig& zone) { return zone.getComponent<game::Puska_Krlugl_MOVE>() != nullptr; }

const std::vector<Tracks::Track>& Tracks::read(engine::World& w) {
    const double now = w.time().time;
    bool stale = lookedAt_ < 0 || now < lookedAt_ || now - lookedAt_ > 3;
    for (const auto& k : known_) stale = stale || !k.mover.get();
    if (stale) {
        lookedAt_ = now;
        known_.clear();
        std::vector<Vec3> stops;
        const auto movers = w.findObjectsOfType<game::Puska_Krlugl_MOVE>();
        if (!movers.empty())
            w.forEachObject([&](SceneObject& s) {
                if (s.activeInHierarchy() && s.tag() == "PushCollider") stops.push_back(s.transform().position());
            });
        for (auto* m : movers) {
            auto* zone = m->getComponent<game::DamagOnTrig>();
            auto* body = m->getComponent<engine::Collider>();
            if (!zone || !body || !body->inWorld()) continue;
            Track t;
            const Vec3 r = m->transform().right();
            const float n = std::max(1e-4f, std::hypot(r.x, r.z));
            t.along = Vec3(r.x / n, 0, r.z / n);
            t.across = Vec3(-t.along.z, 0, t.along.x);
            const engine::Bounds b = body->bounds();
            t.origin = b.center();
            t.halfAlong = halfAlong(b, t.along);
            t.halfAcross = halfAlong(b, t.across);
            t.bottom = b.min.y;
            t.top = b.max.y;
            // Its stops: the nearest on its line ahead and behind; it turns back as it
            // touches one (each stop is a thin volume across the track).
            float lo = -1e9f, hi = 1e9f;
            for (const Vec3& s : stops) {
                const Vec3 d = s - t.origin;
                if (std::abs(dotFlat(d, t.across)) > 1.0f || std::abs(d.y) > 2.5f) continue;
                const float a = dotFlat(d, t.along);
                if (a >= 0) hi = std::min(hi, a);
                else lo = std::max(lo, a);
            }
            if (lo < -1e8f || hi > 1e8f) continue;  // no track: it never comes back
            constexpr float kStopHalf = 0.15f;
            t.lo = lo + kStopHalf + t.halfAlong;
            t.hi = hi - kStopHalf - t.halfAlong;
            known_.push_back({engine::Ref<engine::Component>(m), t});
        }
    }
    now_.clear();
    for (const auto& k : known_) {
        auto* m = dynamic_cast<game::Puska_Krlugl_MOVE*>(k.mover.get());
        auto* body = m ? m->getComponent<engine::Collider>() : nullptr;
        if (!m || !body || !body->inWorld() || !m->isActiveAndEnabled()) continue;
        Track t = k.shape;
        t.at = dotFlat(body->bounds().center() - t.origin, t.along);
        const Vec3 r = m->LeftRight ? m->transform().right() * -1.0f : m->transform().right();
        t.velocity = m->speedwark * (dotFlat(r, t.along) >= 0 ? 1.0f : -1.0f);
        now_.push_back(t);
    }
    return now_;
}

bool Tracks::clearDuring(const Track& t, float from, float to, float t0, float t1) {
    constexpr float kStep = 0.02f;
    float at = t.at, v = t.velocity;
    for (float time = 0; time <= t1; time += kStep) {
        if (time >= t0 && at + t.halfAlong > from && at - t.halfAlong < to) return false;
        at += v * kStep;
        if (at > t.hi && v > 0) v = -v;
        if (at < t.lo && v < 0) v = -v;
    }
    return true;
}

bool Tracks::waitBefore(engine::World& w, const Vec3& pos, const std::vector<Vec3>& ahead, float speed) {
    const auto& tracks = read(w);
    if (tracks.empty() || ahead.empty()) return false;
    constexpr float kBody = 0.45f;     // his half width, and a little room
    constexpr float kLookAhead = 2.2f;  // m: he decides this far before a track
    for (const Track& t : tracks) {
        if (pos.y + 1.8f < t.bottom || pos.y > t.top + 0.5f) continue;  // another storey
        auto onTrack = [&](const Vec3& p) {
            const Vec3 d = p - t.origin;
            const float a = dotFlat(d, t.along);
            return std::abs(dotFlat(d, t.across)) < t.halfAcross + kBody && a > t.lo - t.halfAlong - kBody &&
                   a < t.hi + t.halfAlong + kBody;
        };
        if (onTrack(pos)) continue;  // on it already: on and off
        // Along the way ahead, in steps: where it comes onto the track, where it leaves it,
        // and the stretch of the track it covers.
        float walked = 0, in = -1, out = -1, from = 1e9f, to = -1e9f;
        Vec3 p = pos;
        for (const Vec3& c : ahead) {
            const Vec3 seg = c - p;
            const float len = std::hypot(seg.x, seg.z);
            const int steps = std::max(1, int(len / 0.1f));
            for (int i = 1; i <= steps && walked + len * float(i) / float(steps) < 12; ++i) {
                const Vec3 q = p + seg * (float(i) / float(steps));
                const float d = walked + len * float(i) / float(steps);
                if (onTrack(q)) {
                    if (in < 0) in = d;
                    out = d;
                    const float a = dotFlat(q - t.origin, t.along);
                    from = std::min(from, a - kBody);
                    to = std::max(to, a + kBody);
                } else if (in >= 0) {
                    break;
                }
            }
            if (in >= 0 && out < walked + len - 0.05f) break;
            walked += len;
            p = c;
            if (walked > 12) break;
        }
        if (in < 0 || in > kLookAhead) continue;
        // On the track from when he reaches it to when he is off it, with some slack for the
        // turn and the start.
        // He may come a little sooner or later than his speed says (the turn, the start).
        const float v = std::max(0.5f, speed);
        if (!clearDuring(t, from, to, std::max(0.0f, in / (v * 1.1f) - 0.3f), out / (v * 0.75f) + 0.5f)) return true;
    }
    return false;
}

}  // namespace autoplay::interactions
