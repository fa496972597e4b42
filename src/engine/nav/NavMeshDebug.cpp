// The mesh's shape for maps: every polygon of every tile as a fan of triangles.
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>
#include <unordered_map>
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

// What a set of boxes shuts of the mesh. A polygon the boxes cover only in part stays open
// when what is left of it still joins all the ways in and out it keeps (a long corridor's
// polygon beside a gate in its wall); it is shut when the boxes cut it in two (a doorway's
// polygon under a door's leaf). A way in or out that the boxes cover whole is cut by shutting
// the polygon on its far side when that one leads on to fewer places (the gate's alcove), else
// both.
class Closing {
public:
    Closing(const dtNavMesh& mesh, const std::vector<NavMesh::Box>& closed) {
        if (closed.empty()) return;
        std::vector<std::pair<dtPolyRef, dtPolyRef>> cut;
        for (int t = 0; t < mesh.getMaxTiles(); ++t) {
            const dtMeshTile* tile = mesh.getTile(t);
            if (!tile || !tile->header) continue;
            const dtPolyRef base = mesh.getPolyRefBase(tile);
            for (int p = 0; p < tile->header->polyCount; ++p) {
                const dtPoly* poly = &tile->polys[p];
                if (poly->getType() != DT_POLYTYPE_GROUND) continue;
                std::vector<NavMesh::Box> over;
                for (const NavMesh::Box& b : closed)
                    if (covers(tile, poly, {b})) over.push_back(b);
                if (over.empty()) continue;
                const dtPolyRef ref = base | dtPolyRef(p);
                std::vector<int> cutEdges;
                Piece piece;
                if (!passable(tile, poly, over, cutEdges, piece)) {
                    shut_.insert(ref);
                    continue;
                }
                partial_.emplace(ref, std::move(piece));
                for (unsigned int i = poly->firstLink; i != DT_NULL_LINK; i = tile->links[i].next)
                    if (std::find(cutEdges.begin(), cutEdges.end(), int(tile->links[i].edge)) != cutEdges.end())
                        cut.emplace_back(ref, tile->links[i].ref);
            }
        }
        for (const auto& [a, b] : cut) {
            const int na = ways(mesh, a), nb = ways(mesh, b);
            if (na <= nb) shut_.insert(a);
            if (nb <= na) shut_.insert(b);
        }
    }
    bool shut(dtPolyRef ref) const { return shut_.count(ref) != 0; }
    const std::unordered_set<dtPolyRef>& all() const { return shut_; }
    // How near the piece of an open polygon that its ways reach comes to (x, z), seen from
    // above; null for a polygon no box covers (all of it is reached).
    std::optional<float> reachedDistance(dtPolyRef ref, float x, float z) const {
        const auto it = partial_.find(ref);
        if (it == partial_.end()) return std::nullopt;
        const Piece& p = it->second;
        float best = 1e30f;
        for (int iz = 0; iz < p.nz; ++iz)
            for (int ix = 0; ix < p.nx; ++ix)
                if (p.label[size_t(iz) * size_t(p.nx) + size_t(ix)] == p.joined) {
                    const float cx = p.minX + (float(ix) + 0.5f) * p.cell, cz = p.minZ + (float(iz) + 0.5f) * p.cell;
                    best = std::min(best, std::hypot(cx - x, cz - z));
                }
        return std::max(0.0f, best - p.cell * 0.5f);
    }

private:
    // A polygon the boxes cover in part, on its grid of cells: which piece of it each cell is
    // (-1: taken or outside) and the piece its ways in and out reach.
    struct Piece {
        float minX = 0, minZ = 0, cell = 1;
        int nx = 0, nz = 0, joined = -1;
        std::vector<int> label;
    };
    std::unordered_set<dtPolyRef> shut_;
    std::unordered_map<dtPolyRef, Piece> partial_;

    static int ways(const dtNavMesh& mesh, dtPolyRef ref) {
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        if (dtStatusFailed(mesh.getTileAndPolyByRef(ref, &tile, &poly))) return 0;
        int n = 0;
        for (unsigned int i = poly->firstLink; i != DT_NULL_LINK; i = tile->links[i].next) ++n;
        return n;
    }

    static bool inBox(const std::vector<NavMesh::Box>& boxes, float x0, float z0, float x1, float z1) {
        for (const NavMesh::Box& b : boxes)
            if (x1 >= b.min.x && x0 <= b.max.x && z1 >= b.min.z && z0 <= b.max.z) return true;
        return false;
    }

    // Whether what the boxes leave of the polygon joins every way in and out that they leave
    // open (`cut`: the edges they cover whole). Measured on a grid of cells over the polygon:
    // a cell that touches a box is taken, so a leaf a few centimetres thick still cuts it through.
    static bool passable(const dtMeshTile* tile, const dtPoly* poly, const std::vector<NavMesh::Box>& boxes, std::vector<int>& cut,
                         Piece& out) {
        const int n = poly->vertCount;
        auto vert = [&](int i) { return &tile->verts[poly->verts[i] * 3]; };
        float minX = 1e30f, maxX = -1e30f, minZ = 1e30f, maxZ = -1e30f, cx = 0, cz = 0;
        for (int i = 0; i < n; ++i) {
            minX = std::min(minX, vert(i)[0]), maxX = std::max(maxX, vert(i)[0]);
            minZ = std::min(minZ, vert(i)[2]), maxZ = std::max(maxZ, vert(i)[2]);
            cx += vert(i)[0] / float(n), cz += vert(i)[2] / float(n);
        }
        // Cells of 5 cm, coarser on a large polygon (at most about 4000 of them).
        const float area = std::max(1e-4f, (maxX - minX) * (maxZ - minZ));
        const float cell = std::max(0.05f, std::sqrt(area / 4000.0f));
        const int nx = std::max(1, int(std::ceil((maxX - minX) / cell))), nz = std::max(1, int(std::ceil((maxZ - minZ) / cell)));
        auto inside = [&](float x, float z) {  // on the same side of every edge
            bool left = false, right = false;
            for (int i = 0, j = n - 1; i < n; j = i++) {
                const float* a = vert(j);
                const float* c = vert(i);
                const float side = (c[0] - a[0]) * (z - a[2]) - (c[2] - a[2]) * (x - a[0]);
                left = left || side > 1e-4f;
                right = right || side < -1e-4f;
            }
            return !(left && right);
        };
        std::vector<int> label(size_t(nx) * size_t(nz), -1);  // -1 taken or outside, else its piece
        for (int iz = 0; iz < nz; ++iz)
            for (int ix = 0; ix < nx; ++ix) {
                const float x0 = minX + float(ix) * cell, z0 = minZ + float(iz) * cell;
                if (inside(x0 + cell / 2, z0 + cell / 2) && !inBox(boxes, x0, z0, x0 + cell, z0 + cell)) label[size_t(iz) * size_t(nx) + size_t(ix)] = -2;
            }
        int pieces = 0;
        std::vector<int> stack;
        for (size_t k = 0; k < label.size(); ++k) {
            if (label[k] != -2) continue;
            label[k] = pieces;
            stack.assign(1, int(k));
            while (!stack.empty()) {
                const int c = stack.back();
                stack.pop_back();
                const int ix = c % nx, iz = c / nx;
                const int next[4][2] = {{ix - 1, iz}, {ix + 1, iz}, {ix, iz - 1}, {ix, iz + 1}};
                for (const auto& q : next) {
                    if (q[0] < 0 || q[1] < 0 || q[0] >= nx || q[1] >= nz) continue;
                    const size_t m = size_t(q[1]) * size_t(nx) + size_t(q[0]);
                    if (label[m] == -2) label[m] = pieces, stack.push_back(int(m));
                }
            }
            ++pieces;
        }
        // Each edge that leads on: the pieces that reach it, from points just inside it.
        int joined = -1;
        for (int e = 0; e < n; ++e) {
            bool leads = false;
            for (unsigned int i = poly->firstLink; i != DT_NULL_LINK; i = tile->links[i].next) leads = leads || tile->links[i].edge == e;
            if (!leads) continue;
            const float* a = vert(e);
            const float* b = vert((e + 1) % n);
            const float len = std::hypot(b[0] - a[0], b[2] - a[2]);
            bool reached = false;
            const int steps = std::max(2, int(len / (cell * 0.5f)));
            for (int s = 1; s < steps; ++s) {
                const float f = float(s) / float(steps);
                float x = a[0] + (b[0] - a[0]) * f, z = a[2] + (b[2] - a[2]) * f;
                if (inBox(boxes, x, z, x, z)) continue;
                const float dx = cx - x, dz = cz - z, d = std::max(1e-4f, std::hypot(dx, dz));
                x += dx / d * cell, z += dz / d * cell;
                const int ix = std::clamp(int((x - minX) / cell), 0, nx - 1), iz = std::clamp(int((z - minZ) / cell), 0, nz - 1);
                const int piece = label[size_t(iz) * size_t(nx) + size_t(ix)];
                if (piece < 0) continue;
                if (joined >= 0 && piece != joined) return false;  // two ways through that it cuts through
                joined = piece;
                reached = true;
            }
            if (!reached) cut.push_back(e);
        }
        out = {minX, minZ, cell, nx, nz, joined, std::move(label)};
        return joined >= 0;
    }
};

}  // namespace

bool NavMesh::calculatePathAvoiding(const Vec3& from, const Vec3& to, const std::vector<Box>& closed, NavPath& path,
                                     NavRoute route) const {
    dtNavMesh* mesh = impl_->mesh.get();
    if (!mesh) return false;
    // The shut polygons are taken out of the walk for this one query (flags 0 pass no filter).
    std::vector<std::pair<dtPolyRef, unsigned short>> saved;
    const Closing closing(*mesh, closed);
    for (const dtPolyRef ref : closing.all()) {
        unsigned short flags = 0;
        if (dtStatusFailed(mesh->getPolyFlags(ref, &flags))) continue;
        saved.emplace_back(ref, flags);
        mesh->setPolyFlags(ref, 0);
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
    const Closing closing(*mesh, closed);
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
            if ((link && route != NavRoute::Climbing) || (!link && np->getType() != DT_POLYTYPE_GROUND) || closing.shut(next)) continue;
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
            // Of a polygon a box cuts through, only the piece its ways reach (not the alcove behind a
            // gate that lies in the same polygon as the corridor before it).
            if (out[i])
                if (const auto d = closing.reachedDistance(near[k], points[i].x, points[i].z)) out[i] = *d <= reach;
        }
    }
    return out;
}

}  // namespace engine
