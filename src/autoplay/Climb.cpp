// The bot's ladders and teleporters: the links it plans over and how it crosses them.
#include "autoplay/Climb.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/level/LevelExits.h"
#include "game/player/StairVertkl.h"

namespace autoplay {

using engine::Vec3;

namespace {

float flat(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The trigger box of a volume's object, world space (none: false).
bool triggerBox(engine::SceneObject& o, engine::Bounds& box) {
    for (auto* c : o.getComponents<engine::BoxCollider>())
        if (c->enabled() && c->isTrigger) {
            box = c->bounds();
            return true;
        }
    return false;
}

bool overlap(const engine::Bounds& a, const engine::Bounds& b) {
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y && a.min.z <= b.max.z && b.min.z <= a.max.z;
}

}  // namespace

std::vector<engine::NavLinkSite> linkSites(engine::World& w) {
    // A ladder may carry two volumes (the kit's own and a larger one of the level's): one climb.
    std::vector<engine::Bounds> ladders;
    for (auto* s : w.findObjectsOfType<game::StairVertkl>()) {
        engine::Bounds b;
        if (!s->enabled() || !triggerBox(s->object(), b)) continue;
        auto same = std::find_if(ladders.begin(), ladders.end(), [&](const engine::Bounds& l) { return overlap(l, b); });
        if (same == ladders.end()) {
            ladders.push_back(b);
        } else {
            same->min = glm::min(same->min, b.min);
            same->max = glm::max(same->max, b.max);
        }
    }
    std::vector<engine::NavLinkSite> out;
    for (const engine::Bounds& b : ladders) {
        engine::NavLinkSite s;
        s.kind = engine::NavLinkSite::Kind::Climb;
        s.center = b.center();
        s.halfSize = (b.max - b.min) * 0.5f;
        s.id = int(out.size());
        out.push_back(s);
    }
    for (auto* p : w.findObjectsOfType<game::PortalScript>()) {
        engine::Bounds b;
        engine::SceneObject* to = p->_locationPoint.get();
        if (!p->enabled() || !to || !triggerBox(p->object(), b)) continue;
        engine::NavLinkSite s;
        s.kind = engine::NavLinkSite::Kind::Warp;
        s.center = b.center();
        s.halfSize = (b.max - b.min) * 0.5f;
        s.destination = to->transform().position();
        s.id = int(out.size());
        out.push_back(s);
    }
    return out;
}

void installLinks(engine::World& w) {
    if (engine::NavMesh* nav = engine::navMesh(w)) nav->setLinkFinder(linkSites);
}

bool Climb::begin(const engine::NavPath& path, const Vec3& feet) {
    for (const auto& l : path.links) {
        if (l.corner + 1 >= path.corners.size()) continue;
        const Vec3& a = path.corners[l.corner];
        // A teleporter takes him as he steps into its volume, before its middle.
        const float near = l.kind == engine::NavLinkSite::Kind::Warp ? 1.5f : 0.6f;
        if (flat(a, feet) > near || std::abs(a.y - feet.y) > 1.2f) continue;
        start_ = a;
        end_ = path.corners[l.corner + 1];
        time_ = 0;
        if (l.kind == engine::NavLinkSite::Kind::Warp) {
            stage_ = Stage::Warp;
            limit_ = 4;
        } else {
            stage_ = end_.y > start_.y ? Stage::Up : Stage::Down;
            // A metre a second up and along is slow for a climb: more than that is a stuck one.
            limit_ = 4 + std::abs(end_.y - start_.y) + flat(start_, end_);
        }
        return true;
    }
    return false;
}

std::string Climb::what() const {
    std::ostringstream o;
    o << std::fixed << std::setprecision(1);
    const Vec3& foot = stage_ == Stage::Down ? end_ : start_;
    switch (stage_) {
    case Stage::Up: o << "up the ladder at (" << foot.x << ", " << foot.z << ")"; break;
    case Stage::Down: o << "down the ladder at (" << foot.x << ", " << foot.z << ")"; break;
    case Stage::Warp: o << "into the teleporter at (" << start_.x << ", " << start_.z << ") to (" << end_.x << ", " << end_.z << ")"; break;
    case Stage::None: break;
    }
    return o.str();
}

void Climb::stop(const ClimbControls& c) {
    c.key(engine::Key::W, false);
    c.key(engine::Key::S, false);
    c.key(engine::Key::A, false);
    c.key(engine::Key::D, false);
    stage_ = Stage::None;
    ended_ = true;
}

bool Climb::busy(const Vec3& feet, bool onLadder, float dt, const ClimbControls& c) {
    if (stage_ == Stage::None) return false;
    time_ += dt;
    // Brought back elsewhere (a death), or the crossing takes far too long: over.
    if (time_ > limit_ || (flat(feet, start_) > 8 && flat(feet, end_) > 8)) {
        stop(c);
        return false;
    }
    switch (stage_) {
    case Stage::Up: {
        // Done once off the ladder at the landing's height (stopped on it, he would hang there).
        if (!onLadder && feet.y > end_.y - 0.4f && time_ > 0.3f) {
            stop(c);
            return false;
        }
        // Forward lifts him and carries him forward at the same rate: to rise without leaving
        // the volume (nothing may stand behind a ladder), he keeps turning toward its foot, so
        // that he circles over it as he climbs; above the landing he goes forward onto it.
        const bool over = feet.y > end_.y + 0.15f;
        const Vec3 toward = over ? end_ : start_;
        if (over || flat(feet, toward) > 0.02f) c.face(Vec3(toward.x, feet.y + 1.6f, toward.z));
        c.key(engine::Key::S, false);
        c.key(engine::Key::W, true);
        return true;
    }
    case Stage::Down: {
        // Facing the ladder, a step back takes him over the edge, and back held lets him down
        // (forward would lift him); at the foot a step back takes him off it.
        if (!onLadder && feet.y < start_.y - 1.0f && time_ > 0.3f) {
            stop(c);
            return false;
        }
        const Vec3 ladder = start_ + (start_ - end_);  // beyond the top: the way he faces while climbing
        const bool facing = c.face(Vec3(ladder.x, feet.y + 1.6f, ladder.z));
        c.key(engine::Key::W, false);
        c.key(engine::Key::S, facing || onLadder);
        return true;
    }
    case Stage::Warp: {
        // Into the volume, and stand there until it takes him.
        if (flat(feet, end_) < 1.5f && std::abs(feet.y - end_.y) < 1.5f) {
            stop(c);
            return false;
        }
        const bool in = flat(feet, start_) < 0.3f;
        if (!in) c.face(Vec3(start_.x, feet.y + 1.6f, start_.z));
        c.key(engine::Key::W, !in);
        return true;
    }
    case Stage::None: break;
    }
    return false;
}

}  // namespace autoplay
