// The navigation service: settings, building, queries, and the crowd that moves the agents.
#include "engine/nav/NavMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"
#include "engine/nav/NavInternal.h"
#include "engine/nav/NavMeshAgent.h"

namespace engine {

using namespace nav_detail;

namespace {

// These size stack buffers. A route crossing more than 256 polygons is cut off at the far end by
// Detour, so findPath sees that the last polygon is not the goal's and reports it as Partial.
constexpr int kMaxPathPolys = 256;
constexpr int kMaxCorners = 256;

// Relies on x, y and z lying next to each other as floats. The pointer is good only while `v`
// lives, so it may be passed into a call but not kept.
const float* fv(const Vec3& v) { return &v.x; }
Vec3 vec(const float* f) { return Vec3(f[0], f[1], f[2]); }

// A radius or height of zero or less on the agent means "use the project's setting".
float agentRadius(const NavMeshAgent& a, const NavMeshSettings& s) { return a.radius > 0 ? a.radius : s.agentRadius; }
float agentHeight(const NavMeshAgent& a, const NavMeshSettings& s) { return a.height > 0 ? a.height : s.agentHeight; }

// Tells a teleporter from a ladder by the area type stored on the link's polygon. A reference the
// mesh does not know counts as a ladder.
NavLinkSite::Kind linkKind(const dtNavMesh& mesh, dtPolyRef ref) {
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(mesh.getTileAndPolyByRef(ref, &tile, &poly))) return NavLinkSite::Kind::Climb;
    return poly->getArea() == kWarpArea ? NavLinkSite::Kind::Warp : NavLinkSite::Kind::Climb;
}

}  // namespace

// Sums the straight pieces between corners: (0,0,0), (3,0,0), (3,0,4) gives 3 + 4 = 7. An empty
// path or a single corner gives 0. A teleporter's jump is counted like any other piece; `walked`
// takes it out again.
float NavPath::length() const {
    float d = 0;
    for (size_t i = 1; i < corners.size(); ++i) d += glm::length(corners[i] - corners[i - 1]);
    return d;
}

// Two filters carry the two routes: `filter` refuses polygons flagged as links, `climbFilter`
// takes ground and links alike. The queries and the agents' snapping use the first, and only
// findPath on the Climbing route uses the second.
NavMesh::NavMesh(World& world) : world_(world), impl_(std::make_unique<Impl>()) {
    readSettings();
    impl_->filter.setIncludeFlags(kGroundFlag);
    impl_->filter.setExcludeFlags(kLinkFlag);
    impl_->climbFilter.setIncludeFlags(kGroundFlag | kLinkFlag);
    impl_->climbFilter.setExcludeFlags(0);
    // A ladder is slower than the floor; a teleporter is a step, however far it leads.
    impl_->climbFilter.setAreaCost(kClimbArea, 2.0f);
    // Detour multiplies the distance covered by the area's cost, so 3 m of ladder weighs about as
    // much as 6 m of floor, and a 100 m teleport about as much as 5 m.
    impl_->climbFilter.setAreaCost(kWarpArea, 0.05f);
}

// Agents may outlive the service, so their slot and registration are wiped here; otherwise they
// would go on claiming a place in a crowd that is gone.
NavMesh::~NavMesh() {
    for (NavMeshAgent* a : impl_->agents) a->slot_ = -1, a->registered_ = false;
}

// Overwrites the defaults key by key. A missing section leaves them all, and a bad entry is logged
// and skipped without spoiling the others.
void NavMesh::readSettings() {
    const Project& p = world_.project();
    const Value* nav = p.setting("navigation");
    if (!nav) return;
    const std::string file = (p.contentDir.empty() ? std::string(".") : p.contentDir) + "/project.json";
    auto err = [&](const std::string& ptr, const std::string& what) { logError(file, ": /settings/navigation", ptr, ": ", what); };
    if (!nav->isMap()) {
        err("", "expected an object like {\"agentRadius\": 0.4}, got " + nav->kindName());
        return;
    }
    struct Key {
        const char* name;
        float* value;
        float min, max;
    };
    // The table below points at floats, while the tile size is an int. It is read through this
    // copy and truncated on the way back, so 64.7 becomes 64.
    float tile = float(settings_.tileSize);
    const Key keys[] = {
        {"agentRadius", &settings_.agentRadius, 0, 10}, {"agentHeight", &settings_.agentHeight, 0.1f, 20},
        {"agentClimb", &settings_.agentClimb, 0, 10},   {"agentSlope", &settings_.agentSlope, 0, 90},
        {"cellSize", &settings_.cellSize, 0.01f, 10},   {"cellHeight", &settings_.cellHeight, 0.01f, 10},
        {"tileSize", &tile, 16, 1024},
    };
    std::vector<std::string> names;
    for (const Key& k : keys) names.push_back(k.name);
    for (const auto& entry : nav->map()) {
        const std::string& key = entry.first;  // a plain name: lambdas capture it (clang refuses a structured binding)
        const Value& v = entry.second;
        const Key* k = std::find_if(std::begin(keys), std::end(keys), [&](const Key& x) { return key == x.name; });
        if (k == std::end(keys)) {
            err("/" + key, "unknown key" + detail::editSuggestion(key, names));
            continue;
        }
        // Both bounds are allowed: an agentSlope of 90 passes, 91 is logged and the old value
        // stays.
        if (!v.isNumber() || v.number() < k->min || v.number() > k->max) {
            std::ostringstream range;
            range << "expected a number from " << k->min << " to " << k->max << ", got " << v.toText();
            err("/" + key, range.str());
            continue;
        }
        *k->value = float(v.number());
    }
    settings_.tileSize = int(tile);
}

// ---- the mesh ----

namespace {

// The file a scene's mesh is kept in; empty without a data folder.
std::string cacheFile(World& w) {
    // For example, scene 3 under the folder `data` gives data/cache/navmesh/scene-3.bin. An empty
    // result makes `make` neither read nor write a copy.
    const std::string& dir = w.environment().dataDir;
    if (dir.empty()) return {};
    return dir + "/cache/navmesh/scene-" + std::to_string(w.activeScene()) + ".bin";
}

}  // namespace

// The crowd and the query both work on the mesh, so they go before it. Agents stay registered but
// lose their slots, and the next update that has a crowd places them anew.
void NavMesh::clear() {
    Impl& m = *impl_;
    for (NavMeshAgent* a : m.agents) a->slot_ = -1;
    m.bySlot.clear();
    m.crowd.reset();
    m.query.reset();
    m.mesh.reset();
    m.pending.reset();
    m.tiles = m.polygons = m.triangles = 0;
    m.fromCache = false;
    m.warps.clear();
}

// The link finder is asked only when there are triangles, since links need floors to join.
InputGeometry NavMesh::gather() {
    InputGeometry geo = gatherGeometry(world_);
    if (linkFinder_ && !geo.triangles.empty()) geo.links = linkFinder_(world_);
    return geo;
}

bool NavMesh::rebuild() { return make(gather()); }

// Order matters throughout: the old state is dropped, the mesh is loaded or built, and only then
// are the query and the crowd made on it. Returns false without triangles or when one of those
// steps fails. `geo` must not live inside `pending`, because clear() destroys that.
bool NavMesh::make(const InputGeometry& geo) {
    clear();
    Impl& m = *impl_;
    m.triangles = int(geo.triangles.size() / 3);
    if (geo.triangles.empty()) return false;
    const std::string file = cacheFile(world_);
    // The key covers the geometry and the settings together, so changing either makes a stored
    // mesh unfit for use.
    const uint64_t key = geometryKey(geo, settings_);
    if (!file.empty()) {
        std::string why;
        m.mesh.reset(loadMesh(file, key, geo, why));
        m.fromCache = m.mesh != nullptr;
        if (!m.mesh && !why.empty()) logInfo("navigation mesh: ", file, ": ", why, "; building it again");
    }
    if (!m.mesh) {
        // Reached when there is no data folder or the stored copy could not be used. A failed save
        // is only a warning: the mesh in memory serves all the same.
        m.mesh.reset(buildMesh(geo, settings_));
        std::string error;
        if (m.mesh && !file.empty() && !saveMesh(file, key, geo, *m.mesh, error)) logWarning("navigation mesh: ", error);
    }
    if (!m.mesh) return false;
    // Polygon references mean something only within one mesh. Raising the count makes every
    // agent's remembered target lookup (`found_`) stale.
    ++m.meshCount;
    m.tiles = countTiles(*m.mesh);
    m.polygons = countPolygons(*m.mesh);
    m.query.reset(dtAllocNavMeshQuery());
    // 4096 is the number of search nodes the query may use in one search.
    if (!m.query || dtStatusFailed(m.query->init(m.mesh.get(), 4096))) {
        logError("navigation mesh: the query could not be made");
        m.query.reset();
        m.mesh.reset();
        return false;
    }
    // The crowd is set up for one largest radius, and paramsFor caps each agent to it. With a
    // setting of 0.4 that is 1.2 m; with 0.3 the floor of 1 m holds.
    m.maxAgentRadius = std::max(1.0f, settings_.agentRadius * 3);
    m.crowd.reset(dtAllocCrowd());
    if (!m.crowd || !m.crowd->init(m.maxAgents, m.maxAgentRadius, m.mesh.get())) {
        logError("navigation mesh: the crowd could not be made");
        m.crowd.reset();
        return false;
    }
    // The crowd keeps to the ground: the links are the player's alone.
    m.crowd->getEditableFilter(0)->setIncludeFlags(kGroundFlag);
    m.crowd->getEditableFilter(0)->setExcludeFlags(kLinkFlag);
    // Detour's default avoidance samples 70-odd velocities per agent; a third of that keeps
    // monsters from bumping into one another at a third of the cost.
    dtObstacleAvoidanceParams avoid = *m.crowd->getObstacleAvoidanceParams(0);
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 2;
    m.crowd->setObstacleAvoidanceParams(0, &avoid);
    // Maps a crowd index back to its agent. warp and detach keep it in step with `slot_`, and
    // clear() empties it.
    m.bySlot.assign(size_t(m.maxAgents), nullptr);
    // links() calls ensureMesh again, which does nothing here because clear() has already emptied
    // `pending`. The teleporters are kept apart for calculatePath.
    for (const NavLink& l : links())
        if (l.kind == NavLinkSite::Kind::Warp) m.warps.push_back(l);
    return true;
}

bool NavMesh::hasMesh() const {
    ensureMesh();
    return impl_->mesh != nullptr;
}

NavMesh::Stats NavMesh::stats() const {
    ensureMesh();
    return Stats{impl_->tiles, impl_->polygons, impl_->triangles, impl_->fromCache};
}

bool NavMesh::meshPending() const { return impl_->pending.has_value(); }

// Called at the head of the queries, so the first one pays for the build. When the build fails
// `pending` is empty all the same, and later queries return at once instead of trying again.
void NavMesh::ensureMesh() const {
    if (!impl_->pending) return;
    // Moved into a local first: make() begins with clear(), which resets `pending` and would
    // destroy the geometry while it is being read.
    const InputGeometry geo = std::move(*impl_->pending);
    auto* self = const_cast<NavMesh*>(this);  // the mesh is made on first use, from const queries too
    if (!self->make(geo)) logInfo("navigation mesh: scene ", world_.activeScene(), " has nothing to walk on");
}

void NavMesh::sceneLoaded() {
    // Agents that are already attached settle the question cheaply. Otherwise the objects are
    // searched, which also finds agents that have not registered.
    bool agents = !impl_->agents.empty();
    if (!agents) world_.forEachObject([&](SceneObject& o) { agents = agents || o.getComponent<NavMeshAgent>() != nullptr; });
    if (agents) {
        if (!rebuild()) logInfo("navigation mesh: scene ", world_.activeScene(), " has nothing to walk on");
        return;
    }
    // The previous scene's mesh is dropped before the new geometry is stored, since clear() would
    // throw `pending` away too.
    clear();
    impl_->pending = gather();
}

std::vector<NavLink> NavMesh::links() const {
    ensureMesh();
    std::vector<NavLink> out;
    const dtNavMesh* mesh = impl_->mesh.get();
    if (!mesh) return out;
    // Tile slots can be empty, so those without a header are passed over.
    for (int t = 0; t < mesh->getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh->getTile(t);
        if (!tile || !tile->header) continue;
        for (int i = 0; i < tile->header->offMeshConCount; ++i) {
            // `pos` holds both ends in a row: floats 0 to 2 are the start, 3 to 5 the end.
            const dtOffMeshConnection& c = tile->offMeshCons[i];
            const dtPoly& poly = tile->polys[c.poly];
            out.push_back({poly.getArea() == kWarpArea ? NavLinkSite::Kind::Warp : NavLinkSite::Kind::Climb, vec(&c.pos[0]), vec(&c.pos[3]),
                           (c.flags & DT_OFFMESH_CON_BIDIR) != 0, int(c.userId)});
        }
    }
    return out;
}

// ---- queries ----

bool NavMesh::samplePosition(const Vec3& point, float maxDistance, NavHit& hit) const {
    ensureMesh();
    // Written as a negation so that a NaN distance is refused along with zero and negative ones.
    if (!impl_->query || !(maxDistance > 0)) return false;
    const float ext[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(impl_->query->findNearestPoly(fv(point), ext, &impl_->filter, &ref, nearest)) || !ref) return false;
    // Detour searches a box, whose corners reach farther than `maxDistance`. With a limit of 1, a
    // point 0.8 off in both x and z is found but lies 1.13 away, and is turned down here.
    const float d = glm::length(vec(nearest) - point);
    if (d > maxDistance) return false;
    hit = NavHit{vec(nearest), d, Vec3(0, 1, 0)};
    return true;
}

bool NavMesh::isOnMesh(const Vec3& point, float maxHeight) const {
    ensureMesh();
    if (!impl_->query) return false;
    // The box is almost a vertical line: 1 cm to each side and `maxHeight` up and down, so a floor
    // merely close by does not count.
    const float ext[3] = {0.01f, std::max(maxHeight, 0.01f), 0.01f};
    dtPolyRef ref = 0;
    float nearest[3];
    bool over = false;
    if (dtStatusFailed(impl_->query->findNearestPoly(fv(point), ext, &impl_->filter, &ref, nearest, &over)) || !ref) return false;
    // `over` rules out a point that is beside the polygon and was only snapped to its edge.
    return over && std::abs(nearest[1] - point.y) <= maxHeight;
}

namespace {

// Metres walked: a teleporter's jump is no walk.
float walked(const NavPath& p) {
    // For instance, 50 m between corners with a 40 m jump among them is 10 m walked.
    float d = p.length();
    for (const NavPath::Link& l : p.links)
        if (l.kind == NavLinkSite::Kind::Warp) d -= glm::length(p.corners[l.corner + 1] - p.corners[l.corner]);
    return d;
}

}  // namespace

// Starts from findPath's answer and replaces it only with a complete way that is shorter on foot.
// findPath must come first, because it may build the mesh and with it fill `warps`.
bool NavMesh::calculatePath(const Vec3& from, const Vec3& to, NavPath& path, NavRoute route) const {
    const bool found = findPath(from, to, path, route);
    if (route != NavRoute::Climbing || impl_->warps.empty()) return found;
    // Detour's search reckons the rest of the way as the crow flies, so it overlooks a teleporter
    // that leads far toward the goal: the way by each teleporter is weighed too.
    float best = found && path.status == NavPathStatus::Complete ? walked(path) : std::numeric_limits<float>::max();
    for (const NavLink& w : impl_->warps) {
        NavPath to_, on;
        // First leg: from the start to the teleporter's entrance. The legs may use links
        // themselves.
        if (!findPath(from, w.start, to_, route) || to_.status != NavPathStatus::Complete || to_.corners.empty()) continue;
        // findPath snaps its goal to the mesh, so a "complete" leg may still end beside the
        // entrance; more than 10 cm off is no use. A first leg already as long as the best whole
        // way ends the matter before the second search.
        if (glm::length(to_.corners.back() - w.start) > 0.1f || walked(to_) >= best) continue;
        if (!findPath(w.end, to, on, route) || on.status != NavPathStatus::Complete || on.corners.empty()) continue;
        // The jump itself adds nothing: 10 m to the entrance and 5 m beyond the exit make 15,
        // which beats a 40 m walk.
        const float length = walked(to_) + walked(on);
        if (length >= best) continue;
        best = length;
        NavPath joined = to_;
        // Must be added before the second leg's corners, while the last corner is still the
        // entrance. With three corners in the first leg, the link gets index 2 and the exit will
        // be corner 3.
        joined.links.push_back({joined.corners.size() - 1, w.id, NavLinkSite::Kind::Warp});
        for (NavPath::Link l : on.links) {
            // The second leg's indices shift by the first leg's size: its corner 1 becomes 4 after
            // a first leg of three.
            l.corner += joined.corners.size();
            joined.links.push_back(l);
        }
        joined.corners.insert(joined.corners.end(), on.corners.begin(), on.corners.end());
        path = std::move(joined);
    }
    return found || best < std::numeric_limits<float>::max();
}

// Snaps both ends to the mesh, searches a chain of polygons, pulls a string through it to get the
// corners, then matches the links to those corners. On failure the path is left empty with the
// status Invalid.
bool NavMesh::findPath(const Vec3& from, const Vec3& to, NavPath& path, NavRoute route) const {
    ensureMesh();
    path = NavPath{};
    const dtNavMeshQuery* q = impl_->query.get();
    if (!q) return false;
    const dtQueryFilter* filter = route == NavRoute::Climbing ? &impl_->climbFilter : &impl_->filter;
    // Half sizes of the search box. With the default settings an end may be 0.8 m off the mesh in
    // x or z and 1.8 m above or below it.
    const float ext[3] = {settings_.agentRadius * 2, settings_.agentHeight, settings_.agentRadius * 2};
    dtPolyRef a = 0, b = 0;
    float pa[3], pb[3];
    q->findNearestPoly(fv(from), ext, filter, &a, pa);
    q->findNearestPoly(fv(to), ext, filter, &b, pb);
    if (!a || !b) return false;
    dtPolyRef polys[kMaxPathPolys];
    int npolys = 0;
    const dtStatus st = q->findPath(a, b, pa, pb, filter, polys, &npolys, kMaxPathPolys);
    if (dtStatusFailed(st) || npolys == 0) return false;
    float end[3] = {pb[0], pb[1], pb[2]};
    // Detour succeeds even when the goal cannot be reached and then returns the way to the nearest
    // polygon it found, so success alone does not mean arrival.
    const bool partial = polys[npolys - 1] != b || dtStatusDetail(st, DT_PARTIAL_RESULT);
    // The path must end inside its last polygon, so the goal is drawn back to the closest point
    // there.
    if (polys[npolys - 1] != b) q->closestPointOnPoly(polys[npolys - 1], pb, end, nullptr);
    float corners[kMaxCorners * 3];
    int n = 0;
    q->findStraightPath(pa, end, polys, npolys, corners, nullptr, nullptr, &n, kMaxCorners);
    for (int i = 0; i < n; ++i) path.corners.push_back(vec(&corners[i * 3]));
    // The links taken, in order, at the corners where they begin and end (Detour's own flag for
    // them is lost when the path starts right at one).
    size_t past = 0;
    // Each link polygon in the chain is looked up as a pair of neighbouring corners lying within 5
    // cm of its two ends. A link for which no such pair turns up is left out of `links`.
    for (int i = 0; i < npolys; ++i) {
        const dtOffMeshConnection* c = impl_->mesh->getOffMeshConnectionByRef(polys[i]);
        if (!c) continue;
        const Vec3 a = vec(&c->pos[0]), b = vec(&c->pos[3]);
        for (size_t k = past; k + 1 < path.corners.size(); ++k) {
            const Vec3& here = path.corners[k];
            const Vec3& next = path.corners[k + 1];
            // A ladder can be taken either way, so the corners are tried against the ends in both
            // orders.
            const bool forward = glm::length(here - a) < 0.05f && glm::length(next - b) < 0.05f;
            const bool back = glm::length(here - b) < 0.05f && glm::length(next - a) < 0.05f;
            if (!forward && !back) continue;
            path.links.push_back({k, int(c->userId), linkKind(*impl_->mesh, polys[i])});
            // The next link can begin no earlier than where this one came down, which keeps the
            // order and stops one pair of corners from being matched twice.
            past = k + 1;
            break;
        }
    }
    path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    return true;
}

// False covers more than an unhindered way: it is also the answer when there is no mesh or `from`
// is too far from it.
bool NavMesh::raycast(const Vec3& from, const Vec3& to, NavHit& hit) const {
    ensureMesh();
    const dtNavMeshQuery* q = impl_->query.get();
    if (!q) return false;
    const float ext[3] = {settings_.agentRadius * 2, settings_.agentHeight, settings_.agentRadius * 2};
    dtPolyRef start = 0;
    float ps[3];
    if (dtStatusFailed(q->findNearestPoly(fv(from), ext, &impl_->filter, &start, ps)) || !start) return false;
    float t = 0, normal[3] = {0, 0, 0};
    dtPolyRef polys[kMaxPathPolys];
    int n = 0;
    if (dtStatusFailed(q->raycast(start, ps, fv(to), &impl_->filter, &t, normal, polys, &n, kMaxPathPolys))) return false;
    // `t` is the fraction of the way covered before the wall, and Detour sets it to a huge value
    // when nothing was hit.
    if (t > 1) return false;  // reached `to` unhindered
    const Vec3 s = vec(ps);
    // Measured from the snapped start, not from `from`: over 10 m, a `t` of 0.4 puts the hit 4 m
    // along.
    hit.position = s + (to - s) * t;
    // Detour casts the ray in the ground plane and takes no account of height. The height
    // therefore comes from the last polygon crossed, and the straight line's own height stands in
    // if that fails.
    if (n > 0) {
        float h = hit.position.y;
        if (dtStatusSucceed(q->getPolyHeight(polys[n - 1], fv(hit.position), &h))) hit.position.y = h;
    }
    hit.distance = glm::length(hit.position - s);
    hit.normal = vec(normal);
    return true;
}

// ---- agents ----

namespace {

// Turns the component's fields into Detour's parameters, with negative speeds and accelerations
// raised to zero. The separation weight runs from 0 at priority 0 to 4 at 99; priority 50 gives
// about 2.02.
dtCrowdAgentParams paramsFor(const NavMeshAgent& a, const NavMeshSettings& s, float maxRadius, float speed) {
    dtCrowdAgentParams p{};
    p.radius = std::min(agentRadius(a, s), maxRadius);
    p.height = agentHeight(a, s);
    p.maxAcceleration = std::max(0.0f, a.acceleration);
    p.maxSpeed = std::max(0.0f, speed);
    // The ranges grow with the agent: at a radius of 0.4 it heeds neighbours within 4.8 m and
    // shortens its path over 12 m.
    p.collisionQueryRange = p.radius * 12;
    p.pathOptimizationRange = p.radius * 30;
    // Detour has no priorities: an agent that ranks low steps aside more readily.
    p.separationWeight = 4.0f * float(std::clamp(a.avoidancePriority, 0, 99)) / 99.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    return p;
}

// A stopped agent stays in the crowd with its target and merely has a top speed of zero, so it can
// go on without a new request.
float effectiveSpeed(const NavMeshAgent& a) { return a.isStopped ? 0 : a.speed; }

}  // namespace

// Only puts the agent on the list; update() finds it a place on the mesh through warp(). A second
// call is ignored, which keeps the list free of duplicates.
void NavMesh::attach(NavMeshAgent& a) {
    if (a.registered_) return;
    a.registered_ = true;
    a.slot_ = -1;
    impl_->agents.push_back(&a);
}

// Frees the crowd slot while `slot_` still names it, and only then forgets the agent. An agent not
// registered is left alone.
void NavMesh::detach(NavMeshAgent& a) {
    if (!a.registered_) return;
    if (a.slot_ >= 0 && impl_->crowd) {
        impl_->crowd->removeAgent(a.slot_);
        impl_->bySlot[size_t(a.slot_)] = nullptr;
    }
    a.slot_ = -1;
    a.registered_ = false;
    std::erase(impl_->agents, &a);
}

int NavMesh::agentCount() const {
    int n = 0;
    for (const NavMeshAgent* a : impl_->agents) n += a->slot_ >= 0 ? 1 : 0;
    return n;
}

// The wish is recorded first, even for an agent not yet on the mesh. In that case the result is
// false, but warp() issues the request again once the agent has a slot.
bool NavMesh::requestDestination(NavMeshAgent& a, const Vec3& target) {
    a.destination = target;
    // `requested_` mirrors the last target acted on. update() compares it with the public
    // `destination` to notice when that field was set directly.
    a.requested_ = target;
    a.hasDestination_ = true;
    // No frame has this number, so the distance kept for the old target cannot be used again.
    a.remainingFrame_ = ~0ull;
    if (a.slot_ < 0 || !impl_->crowd) return false;
    // A target may lie well off the mesh: at a radius of 0.4 the 2 m minimum applies, at 1 m the
    // box reaches 4 m to each side.
    const float ext[3] = {std::max(2.0f, agentRadius(a, settings_) * 4), agentHeight(a, settings_), std::max(2.0f, agentRadius(a, settings_) * 4)};
    dtPolyRef ref = 0;
    float nearest[3];
    // A monster told every frame where it walks asks for the same point: the mesh's answer is
    // the one found before.
    NavMeshAgent::Found& f = a.found_;
    const Vec3 box(ext[0], ext[1], ext[2]);
    // The box is part of the comparison because a change of the agent's size can change the
    // answer; the mesh count guards against references into an earlier mesh.
    if (f.mesh == impl_->meshCount && f.target == target && f.box == box) {
        ref = dtPolyRef(f.ref);
        dtVcopy(nearest, fv(f.nearest));
    } else {
        if (dtStatusFailed(impl_->query->findNearestPoly(fv(target), ext, &impl_->filter, &ref, nearest))) ref = 0;
        // A failed search is remembered as well, with a reference of 0, so an unreachable target
        // does not cost a search each time it is asked for.
        f = NavMeshAgent::Found{impl_->meshCount, target, box, uint64_t(ref), vec(nearest)};
    }
    if (!ref) {
        // Without this the agent would keep walking to its previous target.
        impl_->crowd->resetMoveTarget(a.slot_);
        return false;
    }
    return impl_->crowd->requestMoveTarget(a.slot_, ref, nearest);
}

void NavMesh::resetPath(NavMeshAgent& a) {
    a.hasDestination_ = false;
    // Otherwise update() would take the leftover `destination` for a new request and set the agent
    // walking again.
    a.requested_ = a.destination;
    a.remainingFrame_ = ~0ull;
    if (a.slot_ >= 0 && impl_->crowd) impl_->crowd->resetMoveTarget(a.slot_);
}

// Places an agent on the mesh, both for the first time and when it is moved far. It takes the
// agent out of the crowd and adds it afresh, so no old path or velocity stays behind.
bool NavMesh::warp(NavMeshAgent& a, const Vec3& position) {
    ensureMesh();
    if (!impl_->crowd) return false;
    const float ext[3] = {std::max(1.0f, agentRadius(a, settings_) * 2), agentHeight(a, settings_), std::max(1.0f, agentRadius(a, settings_) * 2)};
    dtPolyRef ref = 0;
    float nearest[3];
    // Checked before the old slot is given up: when no mesh is near, the agent stays where it was
    // in the crowd.
    if (dtStatusFailed(impl_->query->findNearestPoly(fv(position), ext, &impl_->filter, &ref, nearest)) || !ref) return false;
    if (a.slot_ >= 0) {
        impl_->crowd->removeAgent(a.slot_);
        impl_->bySlot[size_t(a.slot_)] = nullptr;
        a.slot_ = -1;
    }
    const float speed = effectiveSpeed(a);
    const dtCrowdAgentParams p = paramsFor(a, settings_, impl_->maxAgentRadius, speed);
    const int idx = impl_->crowd->addAgent(nearest, &p);
    // The agent now has no slot, so update() tries again on later frames.
    if (idx < 0) {
        logWarning("'", a.object().path(), "' NavMeshAgent: the crowd is full (", impl_->maxAgents, " agents)");
        return false;
    }
    a.slot_ = idx;
    impl_->bySlot[size_t(idx)] = &a;
    // Notes what the crowd was told, so that update() sends the parameters again only after a
    // change.
    a.appliedSpeed_ = speed;
    a.appliedAccel_ = a.acceleration;
    a.appliedRadius_ = a.radius;
    a.appliedHeight_ = a.height;
    a.appliedPriority_ = a.avoidancePriority;
    if (a.updatePosition) a.object().transform().setPosition(vec(nearest) + Vec3(0, a.baseOffset, 0));
    // Taken from the transform after the move, so that update() does not mistake this warp for a
    // move by someone else.
    a.written_ = a.object().transform().position();
    // A newly added crowd agent has no target. This also carries out requests made before the
    // agent was on the mesh.
    if (a.hasDestination_) requestDestination(a, a.destination);
    return true;
}

bool NavMesh::pathPending(const NavMeshAgent& a) const {
    // An agent still waiting for a place counts as pending, since its request has yet to be made.
    if (a.hasDestination_ && a.slot_ < 0) return true;
    if (a.slot_ < 0 || !impl_->crowd) return false;
    const unsigned char s = impl_->crowd->getAgent(a.slot_)->targetState;
    return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE || s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavMesh::pathPartial(const NavMeshAgent& a) const {
    return a.slot_ >= 0 && impl_->crowd && impl_->crowd->getAgent(a.slot_)->partial;
}

bool NavMesh::hasPath(const NavMeshAgent& a) const {
    return a.slot_ >= 0 && impl_->crowd && impl_->crowd->getAgent(a.slot_)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

// Worked out at most once per frame and agent. A new target, resetPath() and the crowd's step each
// discard the kept value.
float NavMesh::remainingDistance(const NavMeshAgent& a) const {
    if (!a.hasDestination_) return 0;
    const uint64_t frame = world_.time().frameCount;
    if (a.remainingFrame_ == frame) return a.remaining_;
    float d = 0;
    const Vec3 here = a.slot_ >= 0 && impl_->crowd ? vec(impl_->crowd->getAgent(a.slot_)->npos) : a.object().transform().position();
    if (a.slot_ < 0 || !impl_->crowd) {
        // Not on the mesh yet, so there is no path to measure and the straight distance has to do.
        d = glm::length(a.destination - here);
    } else {
        const dtCrowdAgent* ag = impl_->crowd->getAgent(a.slot_);
        if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
            float corners[kMaxCorners * 3];
            int n = 0;
            // The crowd itself looks only a few corners ahead, so the whole way is strung out here
            // along the agent's corridor.
            impl_->query->findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(), ag->corridor.getPathCount(),
                                           corners, nullptr, nullptr, &n, kMaxCorners);
            Vec3 prev = here;
            for (int i = 0; i < n; ++i) {
                const Vec3 c = vec(&corners[i * 3]);
                d += glm::length(c - prev);
                prev = c;
            }
            if (n == 0) d = glm::length(vec(ag->corridor.getTarget()) - here);
        } else if (ag->targetState == DT_CROWDAGENT_TARGET_NONE) {
            // The crowd has no target although a destination is remembered, as when
            // requestDestination() found no mesh near it.
            d = 0;
        } else {
            d = glm::length(a.destination - here);  // pending or failed: as the crow flies
        }
    }
    a.remaining_ = d;
    a.remainingFrame_ = frame;
    return d;
}

Vec3 NavMesh::agentVelocity(const NavMeshAgent& a, bool desired) const {
    if (a.slot_ < 0 || !impl_->crowd) return Vec3(0);
    const dtCrowdAgent* ag = impl_->crowd->getAgent(a.slot_);
    return vec(desired ? ag->dvel : ag->vel);
}

// ---- the frame ----

void NavMesh::update(float dt) {
    Impl& m = *impl_;
    // Agents need the mesh now; without any, a pending one goes on waiting for its first query.
    if (!m.agents.empty()) ensureMesh();
    if (!m.crowd) return;
    // A copy, so that an agent attached or detached during the loop does not upset it. The
    // `registered_` checks skip those that have left meanwhile.
    const std::vector<NavMeshAgent*> agents = m.agents;
    for (NavMeshAgent* a : agents) {
        if (!a->registered_) continue;
        if (a->slot_ < 0) {
            // The mesh knows the feet, the object sits `baseOffset` above them.
            const Vec3 feet = a->object().transform().position() - Vec3(0, a->baseOffset, 0);
            if (!warp(*a, feet)) {
                // Warned once per spell off the mesh, not every frame; finding a place clears the
                // flag.
                if (!a->warnedOffMesh_)
                    logWarning("'", a->object().path(), "' NavMeshAgent: no navigation mesh near (", feet.x, ", ", feet.y, ", ", feet.z,
                               "); it waits until there is");
                a->warnedOffMesh_ = true;
                continue;
            }
            a->warnedOffMesh_ = false;
        }
        dtCrowdAgent* ag = m.crowd->getEditableAgent(a->slot_);
        // Someone else moved the object: a short way is followed over the mesh, a long way warps.
        const Vec3 at = a->object().transform().position();
        // `written_` is the position last set or accepted here, so a difference beyond a tenth of
        // a millimetre means other code moved the object.
        if (a->updatePosition && glm::length(at - a->written_) > 1e-4f) {
            const Vec3 feet = at - Vec3(0, a->baseOffset, 0);
            const Vec3 d = feet - vec(ag->npos);
            // Short is less than 1.5 m across and less than the agent's height up or down; the
            // second part sends a change of storey to warp().
            if (glm::length(Vec3(d.x, 0, d.z)) < 1.5f && std::abs(d.y) < agentHeight(*a, settings_)) {
                // Moves along the mesh's surface, so a push into a wall ends at the wall. The
                // agent's position is then taken from the corridor, which may differ from where
                // the object was put, and the path is kept.
                ag->corridor.movePosition(fv(feet), m.query.get(), &m.filter);
                dtVcopy(ag->npos, ag->corridor.getPos());
                a->written_ = at;
            } else if (!warp(*a, feet)) {
                continue;
            }
            // warp() may have given the agent another slot, so the pointer from above no longer
            // holds.
            ag = m.crowd->getEditableAgent(a->slot_);
        }
        // Picks up a `destination` written directly to the field.
        if (a->destination != a->requested_) requestDestination(*a, a->destination);
        // Speed: none while stopped or within the stopping distance.
        float speed = effectiveSpeed(*a);
        // hasPath() is asked first because the remaining distance can be 0 without a valid path.
        // With a stopping distance of 2 and 1.8 m left, the top speed becomes 0 but the target
        // stays.
        if (speed > 0 && a->stoppingDistance > 0 && hasPath(*a) && remainingDistance(*a) <= a->stoppingDistance) speed = 0;
        if (speed != a->appliedSpeed_ || a->acceleration != a->appliedAccel_ || a->radius != a->appliedRadius_ ||
            a->height != a->appliedHeight_ || a->avoidancePriority != a->appliedPriority_) {
            const dtCrowdAgentParams p = paramsFor(*a, settings_, m.maxAgentRadius, speed);
            m.crowd->updateAgentParameters(a->slot_, &p);
            a->appliedSpeed_ = speed;
            a->appliedAccel_ = a->acceleration;
            a->appliedRadius_ = a->radius;
            a->appliedHeight_ = a->height;
            a->appliedPriority_ = a->avoidancePriority;
            // A lower top speed holds at once: a monster told to stand stands.
            const float v = dtVlen(ag->vel);
            if (v > speed) {
                // Keeps the direction and cuts the length: moving at 3 with a new limit of 1
                // scales both velocities by a third.
                const float k = v > 0 ? speed / v : 0;
                dtVscale(ag->vel, ag->vel, k);
                dtVscale(ag->nvel, ag->nvel, k);
            }
        }
    }
    // With time standing still the changed fields above are still taken up, but nobody moves.
    if (dt <= 0) return;
    m.crowd->update(dt, nullptr);
    for (NavMeshAgent* a : agents) {
        if (a->slot_ < 0 || !a->registered_) continue;
        const dtCrowdAgent* ag = m.crowd->getAgent(a->slot_);
        // The crowd has moved, so a distance worked out earlier in this frame is out of date.
        a->remainingFrame_ = ~0ull;
        Transform& t = a->object().transform();
        if (a->updatePosition) {
            t.setPosition(vec(ag->npos) + Vec3(0, a->baseOffset, 0));
            // Read back from the transform, so that next frame's comparison is against exactly
            // what it reports.
            a->written_ = t.position();
        }
        // The vertical part is dropped so that an agent on a slope turns but does not tilt.
        const Vec3 v(ag->vel[0], 0, ag->vel[2]);
        // Below 5 cm/s the direction is mostly jitter, and a zero vector could not be normalized.
        if (a->updateRotation && glm::length(v) > 0.05f) {
            const Quat want = quatLookRotation(glm::normalize(v));
            const Quat now = t.rotation();
            // A quaternion and its negative are the same rotation, hence the absolute value; the
            // cap at 1 keeps rounding from making acos return NaN.
            const float angle = glm::degrees(2 * std::acos(std::min(1.0f, std::abs(glm::dot(now, want)))));
            const float step = std::max(0.0f, a->angularSpeed) * dt;
            // With 90 degrees to turn at 120 degrees a second, a 0.1 s frame allows 12 and blends
            // by 12/90. A turn that fits in the step is finished at once, and a tiny angle is
            // never divided by.
            t.setRotation(angle <= step || angle < 1e-3f ? want : glm::slerp(now, want, step / angle));
        }
    }
}

// ---- the component's side ----

void NavMeshAgent::onEnable() {
    if (NavMesh* n = navMesh(world())) n->attach(*this);
}

void NavMeshAgent::onDisable() {
    if (NavMesh* n = navMesh(world())) n->detach(*this);
}

// False may only mean that the agent is not on the mesh yet; the target is kept if the service
// exists.
bool NavMeshAgent::setDestination(const Vec3& target) {
    NavMesh* n = navMesh(world());
    if (!n) return false;
    return n->requestDestination(*this, target);
}

void NavMeshAgent::resetPath() {
    if (NavMesh* n = navMesh(world())) n->resetPath(*this);
    else hasDestination_ = false;
}

// Only a registered agent may enter the crowd, since update(), clear() and detach() look after
// those alone.
bool NavMeshAgent::warp(const Vec3& position) {
    NavMesh* n = navMesh(world());
    return n && registered_ && n->warp(*this, position);
}

bool NavMeshAgent::hasPath() const {
    const NavMesh* n = navMesh(world());
    return n && n->hasPath(*this);
}

bool NavMeshAgent::pathPending() const {
    const NavMesh* n = navMesh(world());
    return n && n->pathPending(*this);
}

bool NavMeshAgent::pathPartial() const {
    const NavMesh* n = navMesh(world());
    return n && n->pathPartial(*this);
}

// Zero is also the answer without a destination, so check hasPath() and pathPending() before
// taking it for arrival.
float NavMeshAgent::remainingDistance() const {
    const NavMesh* n = navMesh(world());
    return n ? n->remainingDistance(*this) : 0;
}

Vec3 NavMeshAgent::velocity() const {
    const NavMesh* n = navMesh(world());
    return n ? n->agentVelocity(*this, false) : Vec3(0);
}

Vec3 NavMeshAgent::desiredVelocity() const {
    const NavMesh* n = navMesh(world());
    return n ? n->agentVelocity(*this, true) : Vec3(0);
}

}  // namespace engine
