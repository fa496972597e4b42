// The mesh's shape for maps: every polygon of every tile as a fan of triangles.
#include <recastnavigation/DetourNavMesh.h>

#include "engine/nav/NavInternal.h"
#include "engine/nav/NavMesh.h"

namespace engine {

std::vector<Vec3> NavMesh::triangles() const {
    std::vector<Vec3> out;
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

}  // namespace engine
