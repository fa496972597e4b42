// The navigation service (Recast builds the mesh, Detour answers queries, DetourCrowd moves
// the agents; no Recast or Detour type shows here). One per world: world.service<NavMesh>().
//
// When a scene has loaded, the mesh is made from the colliders of the active objects that
// stand still: solid (not triggers), without a Rigidbody or with a kinematic one, not a
// character controller, not on an object with a NavMeshAgent, not under a NavMeshModifier
// that ignores them. rebuild() builds again (after content has been switched on, say).
//
// Only scenes that use navigation pay for it: a scene with a NavMeshAgent (enabled or not)
// gets its mesh at the load; any other keeps the colliders as they were at the load and makes
// the mesh from them on first use (a query, an agent). With a data folder, the mesh is kept
// in <data>/cache/navmesh/scene-N.bin, keyed by a hash of the triangles and the build
// settings: a later load of the same geometry reads it instead of building; other geometry or
// a damaged file is built again and the file replaced.
//
// The agent's size, climb and slope, and the mesh's resolution, come from project.json:
//   "settings": {"navigation": {"agentRadius": 0.4, "agentHeight": 1.8, "agentClimb": 0.4,
//                               "agentSlope": 45, "cellSize": 0.2,
//                               "cellHeight": 0.1, "tileSize": 64}}
// (metres and degrees; cellHeight defaults to half the cell size; tileSize in cells).
//
// Links: a finder set with setLinkFinder() names the places where a walker leaves the ground
// (a ladder's volume, a teleporter); the build joins the floors they lead between with Detour's
// off-mesh connections. Only paths asked for with NavRoute::Climbing take them: the agents and
// the crowd, and every query on the default route, keep to the ground as if there were none.
//
// Each frame, after the routines: agents take up their fields, the crowd moves, the agents
// move their objects.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/World.h"

namespace engine {

class NavMeshAgent;
namespace nav_detail {
struct Impl;
struct InputGeometry;
}

struct NavMeshSettings {
    float agentRadius = 0.4f;  // m: how far the mesh keeps from walls
    float agentHeight = 1.8f;  // m: the lowest ceiling walked under
    float agentClimb = 0.4f;   // m: the highest step walked up
    float agentSlope = 45;     // degrees: the steepest slope walked up
    float cellSize = 0.2f;     // m: the mesh's horizontal resolution
    float cellHeight = 0;      // m: its vertical resolution; 0: half the cell size
    int tileSize = 64;         // cells per side of a tile
};

// A point found on the mesh.
struct NavHit {
    Vec3 position{0, 0, 0};
    float distance = 0;  // from the point asked about (raycast: along the ray)
    Vec3 normal{0, 0, 0};  // raycast: the wall that stopped it
};

enum class NavPathStatus {
    Complete,  // reaches the target
    Partial,   // ends at the reachable point nearest the target
    Invalid,   // no path (an end off the mesh)
};

// A place where a walker leaves the ground, as the link finder names it.
struct NavLinkSite {
    enum class Kind : uint8_t {
        Climb,  // a ladder's volume: from the floor at its foot to the floor beside its top, both ways
        Warp,   // a teleporter's volume: from the floor inside it to the floor at `destination`, one way
    };
    Kind kind = Kind::Climb;
    Vec3 center{0, 0, 0}, halfSize{0, 0, 0};  // the volume, world space, turned about its centre by `rotation`
    Quat rotation{1, 0, 0, 0};
    Vec3 destination{0, 0, 0};
    int id = 0;  // the finder's number for it, handed back on the links and paths
};

// A link as the mesh holds it: its ends on the floors it joins.
struct NavLink {
    NavLinkSite::Kind kind = NavLinkSite::Kind::Climb;
    Vec3 start{0, 0, 0}, end{0, 0, 0};
    bool bothWays = false;
    int id = 0;
};

// Which ways a query may take.
enum class NavRoute {
    Walking,   // over the ground alone, as the agents walk
    Climbing,  // also over the links (ladders, teleporters), as the player goes
};

struct NavPath {
    std::vector<Vec3> corners;  // from the start to the end, where the path turns
    NavPathStatus status = NavPathStatus::Invalid;
    // The links the path takes: corners[corner] is where it leaves the ground, corners[corner + 1]
    // where it comes down again.
    struct Link {
        size_t corner = 0;
        int id = 0;
        NavLinkSite::Kind kind = NavLinkSite::Kind::Climb;
    };
    std::vector<Link> links;
    float length() const;
};

class NavMesh final : public Service {
public:
    explicit NavMesh(World& world);
    ~NavMesh() override;
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    const NavMeshSettings& settings() const { return settings_; }

    // ---- the mesh ----
    // Builds the mesh from the scene now; false when nothing in it can be walked on.
    bool rebuild();
    bool hasMesh() const;
    struct Stats {
        int tiles = 0;
        int polygons = 0;
        int triangles = 0;  // of the colliders it was built from
        bool fromCache = false;  // read from the data folder instead of built
    };
    Stats stats() const;
    // True while the scene's mesh waits for its first use (nothing has needed it yet).
    bool meshPending() const;
    // The mesh's polygons as world-space triangles, three corners each (for maps and debugging).
    std::vector<Vec3> triangles() const;
    // Which of `points` can be walked to from `from` over the mesh while every polygon that
    // covers part of one of `closed` (locked doors, say) is shut; a point counts when the mesh
    // passes within `reach` metres of it across and 2.5 m below or above it. For content checks.
    struct Box {
        Vec3 min{0, 0, 0}, max{0, 0, 0};
    };
    // The shortest walk from `from` to `to` that keeps off every polygon covering part of one
    // of `closed` (what the mesh was built without: an open door's leaf, say).
    bool calculatePathAvoiding(const Vec3& from, const Vec3& to, const std::vector<Box>& closed, NavPath& path,
                               NavRoute route = NavRoute::Walking) const;
    std::vector<bool> reachableFrom(const Vec3& from, const std::vector<Box>& closed, const std::vector<Vec3>& points,
                                    float reach, NavRoute route = NavRoute::Walking) const;

    // ---- links ----
    // Names the scene's link sites whenever the mesh's geometry is gathered (at the load, at a
    // rebuild); a site whose floors cannot be found makes no link. Set it before the scene loads.
    using LinkFinder = std::function<std::vector<NavLinkSite>(World&)>;
    void setLinkFinder(LinkFinder finder) { linkFinder_ = std::move(finder); }
    // The links the mesh holds.
    std::vector<NavLink> links() const;

    // ---- queries ----
    // The point of the mesh nearest `point` within `maxDistance`.
    bool samplePosition(const Vec3& point, float maxDistance, NavHit& hit) const;
    // True when `point` lies over the mesh within `maxHeight` of its surface.
    bool isOnMesh(const Vec3& point, float maxHeight = 0.5f) const;
    // The shortest walk from `from` to `to` (both snapped to the mesh within an agent height).
    bool calculatePath(const Vec3& from, const Vec3& to, NavPath& path, NavRoute route = NavRoute::Walking) const;
    // Walks straight from `from` toward `to` over the mesh; true (with where) when a wall or
    // the mesh's edge stops it first.
    bool raycast(const Vec3& from, const Vec3& to, NavHit& hit) const;

    // ---- service ----
    void update(float dt) override;
    void sceneLoaded() override;

    // ---- for the agents ----
    void attach(NavMeshAgent& a);
    void detach(NavMeshAgent& a);
    bool requestDestination(NavMeshAgent& a, const Vec3& target);
    void resetPath(NavMeshAgent& a);
    bool warp(NavMeshAgent& a, const Vec3& position);
    bool pathPending(const NavMeshAgent& a) const;
    bool pathPartial(const NavMeshAgent& a) const;
    bool hasPath(const NavMeshAgent& a) const;
    float remainingDistance(const NavMeshAgent& a) const;
    Vec3 agentVelocity(const NavMeshAgent& a, bool desired) const;
    int agentCount() const;  // agents on the mesh

private:
    void readSettings();
    void clear();
    // The scene's static colliders and link sites.
    nav_detail::InputGeometry gather();
    // Makes the mesh of that geometry: from the data folder's copy when it is of the same key.
    bool make(const nav_detail::InputGeometry& geometry);
    // A mesh left for its first use is made now.
    void ensureMesh() const;
    // Detour's shortest way on that route.
    bool findPath(const Vec3& from, const Vec3& to, NavPath& path, NavRoute route) const;

    World& world_;
    NavMeshSettings settings_;
    LinkFinder linkFinder_;
    std::unique_ptr<nav_detail::Impl> impl_;
};

inline NavMesh* navMesh(World& w) { return w.service<NavMesh>(); }

}  // namespace engine
