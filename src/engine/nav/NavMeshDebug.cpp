// The mesh's shape for maps: every polygon of every tile as a fan of triangles.
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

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

std::vector<bool> NavMesh::reachableFrom(const Vec3& from, const std::vector<Box>& closed, const std::vector<Vec3>& points,
                                         float reach) const {
    std::vector<bool> out(points.size(), false);
    const dtNavMesh* mesh = impl_->mesh.get();
    const dtNavMeshQuery* q = impl_->query.get();
    if (!mesh || !q) return out;
    auto shut = [&](const dtMeshTile* tile, const dtPoly* poly) {
        Vec3 mid(0, 0, 0);
        for (int i = 0; i < poly->vertCount; ++i) {
            const float* v = &tile->verts[poly->verts[i] * 3];
            mid += Vec3(v[0], v[1], v[2]);
        }
        mid /= float(std::max<int>(1, poly->vertCount));
        for (const Box& b : closed)
            if (mid.x >= b.min.x && mid.x <= b.max.x && mid.z >= b.min.z && mid.z <= b.max.z && mid.y >= b.min.y - 1 &&
                mid.y <= b.max.y)
                return true;
        return false;
    };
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
            if (np->getType() != DT_POLYTYPE_GROUND || shut(nt, np)) continue;
            seen.insert(next);
            open.push_back(next);
        }
    }
    const float ext[3] = {reach, 2.5f, reach};
    // Any walkable polygon near the point will do: the nearest may be the top of the table
    // the point stands on, which no one walks to.
    constexpr int kMaxNear = 128;
    dtPolyRef near[kMaxNear];
    for (size_t i = 0; i < points.size(); ++i) {
        int n = 0;
        if (dtStatusFailed(q->queryPolygons(&points[i].x, ext, &impl_->filter, near, &n, kMaxNear))) continue;
        for (int k = 0; k < n && !out[i]; ++k) out[i] = seen.count(near[k]) > 0;
    }
    return out;
}

}  // namespace engine
