// Private to the navigation folder: the Recast and Detour side of NavMesh.
#pragma once

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"

namespace engine::nav_detail {

struct MeshDeleter {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

// The triangles the mesh is built from, in world space.
struct InputGeometry {
    std::vector<float> vertices;  // x, y, z
    std::vector<int> triangles;   // three vertex indices each
    float bmin[3] = {0, 0, 0}, bmax[3] = {0, 0, 0};
    std::vector<NavLinkSite> links;  // where the links go (their floors are found on the mesh)
};

// The polygons' flags: the ground, and the links that only the climbing route takes.
constexpr unsigned short kGroundFlag = 1;
constexpr unsigned short kLinkFlag = 2;
// The links' areas (the ground is RC_WALKABLE_AREA).
constexpr unsigned char kClimbArea = 1;
constexpr unsigned char kWarpArea = 2;

// Collects the static colliders of the world's active objects.
InputGeometry gatherGeometry(World& world);
// Recast's settings for a mesh of that geometry (everything the build depends on but the triangles).
rcConfig buildConfig(const InputGeometry& geometry, const NavMeshSettings& settings);
// Builds a tiled mesh; null when nothing can be walked on.
dtNavMesh* buildMesh(const InputGeometry& geometry, const NavMeshSettings& settings);
int countTiles(const dtNavMesh& mesh);
int countPolygons(const dtNavMesh& mesh);

// ---- the mesh on disk (NavMeshCache.cpp) ----
// Names the geometry and everything the build makes of it: equal keys, equal meshes.
uint64_t geometryKey(const InputGeometry& geometry, const NavMeshSettings& settings);
bool saveMesh(const std::string& path, uint64_t key, const InputGeometry& geometry, const dtNavMesh& mesh, std::string& error);
// The mesh saved for that key, or null with the reason (other geometry, damaged; empty: no file).
dtNavMesh* loadMesh(const std::string& path, uint64_t key, const InputGeometry& geometry, std::string& why);

struct Impl {
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, MeshDeleter> query;
    std::unique_ptr<dtCrowd, MeshDeleter> crowd;
    dtQueryFilter filter;       // the ground alone: the agents' way and the walking route
    dtQueryFilter climbFilter;  // the ground and the links
    int tiles = 0, polygons = 0, triangles = 0;
    bool fromCache = false;
    // A scene without agents keeps its geometry as it was at the load and builds on first use.
    std::optional<InputGeometry> pending;
    int maxAgents = 256;
    float maxAgentRadius = 1;
    std::vector<NavMeshAgent*> agents;  // enabled agents, in the order they joined
    std::vector<NavMeshAgent*> bySlot;  // crowd index -> agent
    std::vector<NavLink> warps;  // the teleporters the mesh holds
    uint64_t meshCount = 0;  // counts the meshes made: a point found on one holds for it alone
};

}  // namespace engine::nav_detail
