// The mesh's shape for maps: every polygon of every tile as a fan of triangles.
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <unordered_set>

#include "engine/nav/NavInternal.h"
#include "engine/nav/NavMesh.h"

namespace engine {

std::vector<Vec3> NavMesh::triangles() const {
    std::vector<Vec3> out;
    ensureMesh();
    const dtNavMesh* mesh = impl_->mesh.get();
    if (!mesh) return out;
    for (int t = 0; t < mesh->getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh->getTile(t);
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            if (poly.getType() != DT_POLYTYPE_GROUND) continue;
            auto vertex = [&](int i) {
                const float* v = &tile->verts[poly.verts[i] * 3];
                return Vec3(v[0], v[1], v[2]);
            };
            for (int i = 2; i < poly.vertCount; ++i) {
                out.push_back(vertex(0));
                out.push_back(vertex(i - 1));
                out.push_back(vertex(i));
            }
        }
    }
    return out;
}

namespace {

// True when the polygon covers any part of one of the boxes, seen from above: a doorway's
// polygon may reach far into the rooms on both sides, so its middle alone says little, and the
// sliver of a narrow doorway may pass under a door's thin leaf between any points sampled on it.
// Both are convex: they overlap unless one of the box's axes or one of the polygon's edge
// normals separates them.
bool covers(const dtMeshTile* tile, const dtPoly* poly, const std::vector<NavMesh::Box>& closed) {
    const int n = poly->vertCount;
    float lo = 1e30f, hi = -1e30f;
    float minX = 1e30f, maxX = -1e30f, minZ = 1e30f, maxZ = -1e30f;
    for (int i = 0; i < n; ++i) {
        const float* v = &tile->verts[poly->verts[i] * 3];
        lo = std::min(lo, v[1]), hi = std::max(hi, v[1]);
        minX = std::min(minX, v[0]), maxX = std::max(maxX, v[0]);
        minZ = std::min(minZ, v[2]), maxZ = std::max(maxZ, v[2]);
    }
    for (const NavMesh::Box& b : closed) {
        if (hi < b.min.y - 1 || lo > b.max.y) continue;
        if (maxX < b.min.x || minX > b.max.x || maxZ < b.min.z || minZ > b.max.z) continue;  // the box's axes
        bool apart = false;
        for (int i = 0, j = n - 1; i < n && !apart; j = i++) {
            const float* a = &tile->verts[poly->verts[j] * 3];
            const float* c = &tile->verts[poly->verts[i] * 3];
            const float nx = c[2] - a[2], nz = a[0] - c[0];  // the edge's normal
            float pmin = 1e30f, pmax = -1e30f;
            for (int k = 0; k < n; ++k) {
                const float* v = &tile->verts[poly->verts[k] * 3];
                const float d = v[0] * nx + v[2] * nz;
                pmin = std::min(pmin, d), pmax = std::max(pmax, d);
            }
            float bmin = 1e30f, bmax = -1e30f;
            for (const float x : {b.min.x, b.max.x})
                for (const float z : {b.min.z, b.max.z}) {
                    const float d = x * nx + z * nz;
                    bmin = std::min(bmin, d), bmax = std::max(bmax, d);
                }
            apart = bmax < pmin || bmin > pmax;
        }
        if (!apart) return true;
    }
    return false;
}

}  // namespace

bool NavMesh::calculatePathAvoiding(const Vec3& from, const Vec3& to, const std::vector<Box>& closed, NavPath& path,
                                     NavRoute route) const {
    dtNavMesh* mesh = impl_->mesh.get();
    if (!mesh) return false;
    // The covered polygons are taken out of the walk for this one query (flags 0 pass no filter).
    std::vector<std::pair<dtPolyRef, unsigned short>> saved;
    if (!closed.empty())
        for (int t = 0; t < mesh->getMaxTiles(); ++t) {
            const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh)->getTile(t);
            if (!tile || !tile->header) continue;
            const dtPolyRef base = mesh->getPolyRefBase(tile);
            for (int p = 0; p < tile->header->polyCount; ++p)
                if (covers(tile, &tile->polys[p], closed)) {
                    saved.emplace_back(base | dtPolyRef(p), tile->polys[p].flags);
                    mesh->setPolyFlags(base | dtPolyRef(p), 0);
                }
        }
    const bool ok = calculatePath(from, to, path, route);
    for (const auto& [ref, flags] : saved) mesh->setPolyFlags(ref, flags);
    return ok;
}

std::vector<bool> NavMesh::reachableFrom(const Vec3& from, const std::vector<Box>& closed, const std::vector<Vec3>& points,
                                         float reach, NavRoute route) const {
    std::vector<bool> out(points.size(), false);
    const dtNavMesh* mesh = impl_->mesh.get();
    const dtNavMeshQuery* q = impl_->query.get();
    if (!mesh || !q) return out;
    auto shut = [&](const dtMeshTile* tile, const dtPoly* poly) { return covers(tile, poly, closed); };
    const float startExt[3] = {2, 3, 2};
    dtPolyRef start = 0;
    float nearest[3];
    if (dtStatusFailed(q->findNearestPoly(&from.x, startExt, &impl_->filter, &start, nearest)) || !start) return out;
    std::unordered_set<dtPolyRef> seen{start};
    std::deque<dtPolyRef> open{start};
    while (!open.empty()) {
        const dtPolyRef ref = open.front();
        open.pop_front();
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        mesh->getTileAndPolyByRefUnsafe(ref, &tile, &poly);
        for (unsigned int i = poly->firstLink; i != DT_NULL_LINK; i = tile->links[i].next) {
            const dtPolyRef next = tile->links[i].ref;
            if (!next || seen.count(next)) continue;
            const dtMeshTile* nt = nullptr;
            const dtPoly* np = nullptr;
            mesh->getTileAndPolyByRefUnsafe(next, &nt, &np);
            // The links are crossed on the climbing route alone (and one way where they lead one way:
            // Detour links a one-way link's far end to nothing back).
            const bool link = np->getType() == DT_POLYTYPE_OFFMESH_CONNECTION;
            if ((link && route != NavRoute::Climbing) || (!link && np->getType() != DT_POLYTYPE_GROUND) || shut(nt, np)) continue;
            seen.insert(next);
            open.push_back(next);
        }
    }
    // Any walkable polygon near the point will do: the nearest may be the top of the table the
    // point stands on, which no one walks to. queryPolygons answers with every polygon whose
    // bounds meet the box, so each is measured.
    constexpr int kMaxNear = 128;
    dtPolyRef near[kMaxNear];
    const float ext[3] = {reach, 2.5f, reach};
    for (size_t i = 0; i < points.size(); ++i) {
        int n = 0;
        if (dtStatusFailed(q->queryPolygons(&points[i].x, ext, &impl_->filter, near, &n, kMaxNear))) continue;
        for (int k = 0; k < n && !out[i]; ++k) {
            if (!seen.count(near[k])) continue;
            float closest[3];
            if (dtStatusFailed(q->closestPointOnPoly(near[k], &points[i].x, closest, nullptr))) continue;
            const float dx = closest[0] - points[i].x, dz = closest[2] - points[i].z;
            out[i] = dx * dx + dz * dz <= reach * reach && std::abs(closest[1] - points[i].y) <= 2.5f;
        }
    }
    return out;
}

}  // namespace engine
