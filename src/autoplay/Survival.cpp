// The bot's foresight of the monsters' walks and eyes.
#include "autoplay/Survival.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/enemies/EnemyCore.h"
#include "game/enemies/WMEnemyAI.h"

namespace autoplay {

using engine::Vec3;

namespace {

float flat(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

Vec3 flatDir(const Vec3& d, const Vec3& fallback) {
    const float n = std::hypot(d.x, d.z);
    return n > 1e-3f ? Vec3(d.x / n, 0, d.z / n) : fallback;
}

constexpr float kStanding = 0.9f;  // m: a standing body's centre above the feet
constexpr float kCrouched = 0.35f; // m: a crouched one's
constexpr float kUpperAim = 0.4f;  // m: the upper sight ray aims this far above the centre
constexpr float kClose = 3.5f;     // m: nearer than this to a monster is never safe

}  // namespace

void Foresight::update(const std::vector<game::EnemyCore*>& monsters, bool ghost) {
    tracks_.clear();
    engine::NavMesh* nav = engine::navMesh(w_);
    for (game::EnemyCore* e : monsters) {
        if (!e->enabled() || !e->object().activeInHierarchy()) continue;
        if (ghost && !dynamic_cast<game::WMEnemyAI*>(e)) continue;
        Track t;
        t.monster = engine::Ref<engine::Component>(e);
        const Vec3 pos = e->transform().position();
        const Vec3 fwd = flatDir(e->transform().forward(), Vec3(0, 0, 1));
        t.facing = fwd;
        if (engine::SceneObject* head = e->_headpoint.get()) t.eyeHeight = head->transform().position().y - pos.y;
        t.range = e->Raydistans + 1;
        t.cosHalf = std::cos(std::clamp(e->AnglV, 0.0f, 180.0f) * float(M_PI) / 180);
        t.wait = std::max(0.0f, e->_waitToPoint - e->_ptm);
        // Where its walk goes on: the noise it goes to, else its waypoint; held by the light or
        // chasing, it stands (a chase is run from, not timed).
        std::optional<Vec3> to;
        if (!e->_fonaricHelth && !e->_Playeractiv) {
            if (e->_enemylisten) {
                to = e->_target;
            } else if (e->_waypointActive && e->wayPointIndex >= 0 && size_t(e->wayPointIndex) < e->_WayPoint.size()) {
                if (engine::SceneObject* wp = e->_WayPoint[size_t(e->wayPointIndex)].get()) to = wp->transform().position();
            }
        }
        t.path.push_back(pos);
        if (to && flat(*to, pos) > 1.25f) {
            engine::NavPath p;
            if (nav && nav->calculatePath(pos, *to, p) && p.corners.size() > 1)
                t.path.insert(t.path.end(), p.corners.begin() + 1, p.corners.end());
            else
                t.path.push_back(*to);
        } else {
            t.standing = true;
            if (e->_Playeractiv) t.wait = 0;  // it may turn any way at once
        }
        const float speed = std::max(0.5f, e->_enemylisten || !e->_Playeractiv ? e->_navspeed : e->navRunspeed);
        t.at.push_back(0);
        for (size_t i = 1; i < t.path.size(); ++i) t.at.push_back(t.at.back() + flat(t.path[i - 1], t.path[i]) / speed);
        if (t.path.size() > 1) t.facing = flatDir(t.path.back() - t.path[t.path.size() - 2], fwd);
        tracks_.push_back(std::move(t));
    }
}

game::EnemyCore* Foresight::Track::enemy() const { return dynamic_cast<game::EnemyCore*>(monster.get()); }

Foresight::Pose Foresight::poseAt(const game::EnemyCore& e, const Track& t, float after) const {
    for (size_t i = 1; i < t.path.size(); ++i)
        if (after < t.at[i]) {
            const float k = (after - t.at[i - 1]) / std::max(1e-3f, t.at[i] - t.at[i - 1]);
            const Vec3 dir = flatDir(t.path[i] - t.path[i - 1], t.facing);
            // The first stretch of a walk is looked along from where it stands: it turns first.
            const Vec3 facing = i == 1 && after < 0.4f ? flatDir(e.transform().forward(), dir) : dir;
            return {t.path[i - 1] + (t.path[i] - t.path[i - 1]) * k, facing, false};
        }
    const float end = t.at.back();
    return {t.path.back(), t.facing, after > end + t.wait};
}

bool Foresight::lineOfSight(const game::EnemyCore& e, const Vec3& eye, const Vec3& body) const {
    engine::PhysicsWorld* ph = engine::physics(w_);
    const Vec3 d = body - eye;
    const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (!ph || len < 0.1f) return true;
    engine::RaycastHit hit;
    if (!ph->raycast(eye, d * (1.0f / len), hit, len, e._mask, engine::QueryTriggers::Ignore)) return true;
    const engine::SceneObject* o = hit.object.get();
    // Only the world's build stops the eyes: not the player, a monster or a detail.
    return hit.distance > len - 0.6f || (o && (o->tag() == "Player" || o->tag() == "Enemy" || o->tag() == "KeyNight"));
}

game::EnemyCore* Foresight::sees(const Vec3& at, float after, bool crouched, float within) const {
    const Vec3 body = at + Vec3(0, (crouched ? kCrouched : kStanding) + kUpperAim, 0);
    for (const Track& t : tracks_) {
        game::EnemyCore* e = t.enemy();
        if (!e) continue;
        const Pose p = poseAt(*e, t, after);
        const float d = flat(p.at, at);
        // Beside it he is caught whichever way it looks: it turns, or it hears him.
        if (d < kClose && std::abs(p.at.y - at.y) < 2) return e;
        // A little beyond its range: it walks on while he does.
        if (d >= t.range + 1 || d >= within) continue;
        if (!p.anyWay && d > 1.0f) {
            const float c = (p.facing.x * (at.x - p.at.x) + p.facing.z * (at.z - p.at.z)) / d;
            if (c <= t.cosHalf - 0.1f) continue;
        }
        if (lineOfSight(*e, p.at + Vec3(0, t.eyeHeight, 0), body)) return e;
    }
    return nullptr;
}

float Foresight::exposure(const std::vector<Vec3>& route, float speed, float dwell, float horizon, bool crouched,
                          Vec3* where, float within) const {
    if (route.empty()) return -1;
    constexpr float kStep = 0.4f;  // s between two looks along the walk
    float time = 0;
    Vec3 at = route.front();
    size_t next = 1;
    while (time <= horizon) {
        if (sees(at, time, crouched, within)) {
            if (where) *where = at;
            return time;
        }
        time += kStep;
        // On along the route by one step's walk.
        float left = speed * kStep;
        while (next < route.size() && left > 0) {
            const float seg = flat(at, route[next]);
            if (seg <= left) {
                left -= seg;
                at = route[next++];
            } else {
                at = at + (route[next] - at) * (left / seg);
                left = 0;
            }
        }
        if (next >= route.size() && left > 0) {
            // At the end: it stands there for the dwell, then the walk is done.
            dwell -= left / std::max(0.1f, speed);
            if (dwell < 0) break;
        }
    }
    return -1;
}

std::optional<Vec3> Foresight::cover(const Vec3& from, float speed, float stay, float radius, bool crouched) const {
    engine::NavMesh* nav = engine::navMesh(w_);
    auto safe = [&](const Vec3& p, float arrive) {
        for (float s = 0; s <= stay; s += 0.5f)
            if (sees(p, arrive + s, crouched)) return false;
        return true;
    };
    if (safe(from, 0)) return from;
    if (!nav) return std::nullopt;
    struct Spot {
        Vec3 at;
        float walk;
    };
    std::vector<Spot> spots;
    for (float r = 1.5f; r <= radius; r += 1.5f)
        for (int i = 0; i < 16; ++i) {
            const float a = float(i) * float(M_PI) / 8;
            engine::NavHit hit;
            if (!nav->samplePosition(from + Vec3(std::sin(a), 0, std::cos(a)) * r, 0.8f, hit)) continue;
            if (std::abs(hit.position.y - from.y) > 1.5f) continue;
            spots.push_back({hit.position, flat(hit.position, from)});
        }
    std::sort(spots.begin(), spots.end(), [](const Spot& a, const Spot& b) { return a.walk < b.walk; });
    // Never beyond a shut door or gate: the mesh passes it, he does not.
    std::vector<bool> open(spots.size(), true);
    if (!closed_.empty()) {
        std::vector<Vec3> points;
        for (const Spot& s : spots) points.push_back(s.at);
        open = nav->reachableFrom(from, closed_, points, 0.5f);
    }
    int paths = 0;
    for (size_t i = 0; i < spots.size(); ++i) {
        const Spot& s = spots[i];
        if (!open[i] || !safe(s.at, s.walk / speed)) continue;
        // Reached by a short walk, not round a wall.
        engine::NavPath p;
        if (++paths > 6) break;
        const bool found = closed_.empty() ? nav->calculatePath(from, s.at, p) : nav->calculatePathAvoiding(from, s.at, closed_, p);
        if (!found || p.corners.empty() || flat(p.corners.back(), s.at) > 0.5f) continue;
        const float walk = p.length();
        if (walk > s.walk * 1.6f + 1) continue;
        // Not past a monster on the way (seen on the way out of its view he may be: he is now).
        if (meets(p.corners, speed, nullptr)) continue;
        return s.at;
    }
    return std::nullopt;
}

game::EnemyCore* Foresight::closeBy(const Vec3& at, float within) const {
    for (const Track& t : tracks_) {
        game::EnemyCore* e = t.enemy();
        if (!e) continue;
        for (float s = 0; s <= within; s += 0.25f) {
            const Vec3 p = poseAt(*e, t, s).at;
            if (flat(p, at) < kClose && std::abs(p.y - at.y) < 2) return e;
        }
    }
    return nullptr;
}

game::EnemyCore* Foresight::meets(const std::vector<Vec3>& route, float speed, const game::EnemyCore* except) const {
    if (route.empty()) return nullptr;
    float time = 0;
    for (size_t i = 0; i + 1 < route.size() || i == 0; ++i) {
        const Vec3 a = route[i], b = i + 1 < route.size() ? route[i + 1] : route[i];
        const float len = flat(a, b);
        for (float s = 0; s <= len; s += 1.0f) {
            const Vec3 at = a + (b - a) * (len > 0 ? s / len : 0.0f);
            const float when = time + s / speed;
            for (const Track& t : tracks_) {
                game::EnemyCore* e = t.enemy();
                if (!e || e == except) continue;
                for (float dt : {-0.5f, 0.0f, 0.5f}) {
                    const Vec3 p = poseAt(*e, t, std::max(0.0f, when + dt)).at;
                    if (flat(p, at) < kClose + 1 && std::abs(p.y - at.y) < 2) return e;
                }
            }
        }
        time += len / speed;
        if (i + 1 >= route.size()) break;
    }
    return nullptr;
}

game::EnemyCore* Foresight::noticing(const Vec3& at) const {
    for (const Track& t : tracks_) {
        game::EnemyCore* m = t.enemy();
        if (!m) continue;
        const game::EnemyCore& e = *m;
        if (e._Playeractiv || (!e.ok && e._tagr <= 0)) continue;
        // The notice gathered is kept only while he stands in its view cone (some kinds keep
        // it longer, but those do not look his way now).
        const Vec3 q = e.transform().position();
        const float d = flat(q, at);
        if (d >= t.range) continue;
        const Vec3 f = flatDir(e.transform().forward(), Vec3(0, 0, 1));
        if (d > 1.0f && (f.x * (at.x - q.x) + f.z * (at.z - q.z)) / d <= t.cosHalf) continue;
        return m;
    }
    return nullptr;
}

void Witness::update(const std::vector<game::EnemyCore*>& monsters, const Vec3& player, float dt) {
    std::erase_if(seen_, [](const Seen& s) { return !s.monster.get(); });
    for (game::EnemyCore* e : monsters) {
        auto it = std::find_if(seen_.begin(), seen_.end(), [&](const Seen& s) { return s.monster.get() == e; });
        if (it == seen_.end()) it = seen_.insert(seen_.end(), Seen{engine::Ref<engine::Component>(e)});
        if (e->ok) {
            if (it->seen <= 0) it->firstSeenAt = flat(e->transform().position(), player);
            it->seen += dt;
            it->notSeen = 0;
        } else {
            it->notSeen += dt;
            if (it->notSeen > 1) it->seen = 0;
        }
        it->chased = e->_Playeractiv ? it->chased + dt : 0;
    }
}

std::string Witness::death(const std::vector<game::EnemyCore*>& monsters, const Vec3& player, const std::string& doing) const {
    game::EnemyCore* killer = nullptr;
    float nearest = 1e9f;
    for (game::EnemyCore* e : monsters) {
        const engine::NavMeshAgent* a = e->navagent.get();
        const float d = flat(e->transform().position(), player);
        if (a && !a->enabled()) {  // it stopped to kill
            killer = e;
            nearest = d;
            break;
        }
        if (d < nearest) nearest = d, killer = e;
    }
    std::ostringstream o;
    o << std::fixed << std::setprecision(1) << "died at (" << player.x << ", " << player.z << ")";
    if (killer && nearest < 4) {
        o << ", caught by " << killer->object().name();
        const auto it = std::find_if(seen_.begin(), seen_.end(), [&](const Seen& s) { return s.monster.get() == killer; });
        if (it != seen_.end() && it->chased > 0)
            o << " chasing him for " << it->chased << " s";
        else if (killer->_enemylisten)
            o << " coming to a sound";
        else if (killer->_fonaricHelth)
            o << " held by the light";
        else
            o << " on its patrol";
        if (it != seen_.end() && it->seen > 0) o << ", its eyes on him " << it->seen << " s from " << it->firstSeenAt << " m";
        else o << ", not seeing him before";
    }
    if (!doing.empty()) o << "; he was " << doing;
    return o.str();
}

}  // namespace autoplay
