// Building the navigation mesh: the scene's static colliders as triangles, Recast's voxel
// pipeline tile by tile, Detour's tiled mesh.
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/nav/NavInternal.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshModifier.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine::nav_detail {

namespace {

// An agent or a modifier that says so on a parent takes the whole subtree out, because the walk
// goes from the object up to the root. Whether the modifier or the agent is enabled is not asked
// here.
bool leftOut(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent()) {
        for (const NavMeshModifier* m : p->getComponents<NavMeshModifier>())
            if (m->ignoreFromBuild) return true;
        if (p->getComponent<NavMeshAgent>()) return true;  // agents do not walk around themselves
    }
    return false;
}

// Looks at bodies on the object itself, not at those of its parents. A kinematic body counts as
// standing still, and so does a disabled one.
bool standsStill(const SceneObject& o) {
    for (const Rigidbody* rb : o.getComponents<Rigidbody>())
        if (rb->isActiveAndEnabled() && !rb->isKinematic) return false;
    return true;
}

// What Recast allocates has to go back through its own free functions. With one overload for each
// type, `Owned` picks the right one, and the many early returns in `polygons` leak nothing.
struct Freer {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T> using Owned = std::unique_ptr<T, Freer>;

// Recast's messages go to the engine log.
class Context final : public rcContext {
public:
    // True turns logging on in the base class. Progress messages still arrive in `doLog`, which
    // drops all but errors and warnings.
    Context() : rcContext(true) {}

protected:
    void doLog(const rcLogCategory category, const char* msg, const int) override {
        if (category == RC_LOG_ERROR) logError("navigation mesh: ", msg);
        else if (category == RC_LOG_WARNING) logWarning("navigation mesh: ", msg);
    }
};

// One tile's polygons as Recast made them, kept while the links are found.
struct TilePolygons {
    int tx = 0, ty = 0;
    Owned<rcPolyMesh> pmesh;
    Owned<rcPolyMeshDetail> dmesh;
    // A bare pointer that this struct does not free: `buildMesh` either hands it to a mesh or
    // frees it itself.
    unsigned char* data = nullptr;  // Detour's tile made of them
    int size = 0;
};

// A link found on the mesh, in the form Detour's tile data takes.
struct FoundLink {
    float verts[6];  // start, end
    unsigned char dir = 0, area = 0;
    unsigned int id = 0;
    int tx = 0, ty = 0;  // the tile its start lies in
};

// Makes tiles for `buildMesh`, which fills `base` and the triangle bounds before the first call.
// `polygons` comes first for a tile; `data` can then be called on its result more than once, with
// or without links.
struct TileBuilder {
    const InputGeometry& geo;
    rcConfig base;
    // Two floats a triangle: x at i * 2, z at i * 2 + 1.
    std::vector<float> triMin, triMax;  // x, z bounds of each triangle
    Context ctx;

    // Recast's polygons of one tile; false for an empty tile.
    bool polygons(int tx, int ty, TilePolygons& out) {
        // A copy, since the box is changed for this tile while `base` serves them all. The
        // vertical bounds stay those of the whole scene.
        rcConfig cfg = base;
        const float tcs = float(cfg.tileSize) * cfg.cs;
        cfg.bmin[0] = geo.bmin[0] + float(tx) * tcs;
        cfg.bmin[2] = geo.bmin[2] + float(ty) * tcs;
        cfg.bmax[0] = geo.bmin[0] + float(tx + 1) * tcs;
        cfg.bmax[2] = geo.bmin[2] + float(ty + 1) * tcs;
        // The box grows by the border on each side, so that geometry just across the edge shapes
        // this tile too and neighbours meet without a gap. With 64 cells of 0.25 m a tile is 16 m
        // wide; a border of 5 cells adds 1.25 m a side, which gives the 74 cells that
        // `buildConfig` put in `width`.
        cfg.bmin[0] -= float(cfg.borderSize) * cfg.cs;
        cfg.bmin[2] -= float(cfg.borderSize) * cfg.cs;
        cfg.bmax[0] += float(cfg.borderSize) * cfg.cs;
        cfg.bmax[2] += float(cfg.borderSize) * cfg.cs;

        std::vector<int> tris;
        const size_t n = geo.triangles.size() / 3;
        for (size_t i = 0; i < n; ++i) {
            // Only x and z are compared, as a tile spans the full height. A triangle that merely
            // touches the box is kept, and one that crosses several tiles goes into each of them.
            if (triMax[i * 2] < cfg.bmin[0] || triMin[i * 2] > cfg.bmax[0] || triMax[i * 2 + 1] < cfg.bmin[2] || triMin[i * 2 + 1] > cfg.bmax[2]) continue;
            tris.insert(tris.end(), geo.triangles.begin() + long(i * 3), geo.triangles.begin() + long(i * 3 + 3));
        }
        if (tris.empty()) return false;
        const int nt = int(tris.size() / 3), nv = int(geo.vertices.size() / 3);

        Owned<rcHeightfield> hf(rcAllocHeightfield());
        if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return false;
        // Zero means not walkable. Triangles too steep for the agent keep it and are still
        // rasterized, so they stand as obstacles.
        std::vector<unsigned char> areas(size_t(nt), 0);
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, geo.vertices.data(), nv, tris.data(), nt, areas.data());
        if (!rcRasterizeTriangles(&ctx, geo.vertices.data(), nv, tris.data(), areas.data(), nt, *hf, cfg.walkableClimb)) return false;
        // The order of the three filters matters: the first lets low obstacles within climbing
        // height count as floor, then the other two take away ledges and places with too little
        // headroom, including any the first has just added.
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

        Owned<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
        if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) return false;
        // The compact field holds what the later steps need, so the larger one need not stay in
        // memory beside it.
        hf.reset();
        // Pulls the floor back from walls and edges by the agent's radius, so that paths can treat
        // the agent as a point. It must come before the regions are made, or they would cover the
        // strip along the walls.
        if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return false;
        // `rcBuildRegions` grows its regions from this distance field and cannot run without it.
        if (!rcBuildDistanceField(&ctx, *chf)) return false;
        if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return false;

        Owned<rcContourSet> cset(rcAllocContourSet());
        if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return false;
        if (cset->nconts == 0) return false;
        Owned<rcPolyMesh> pmesh(rcAllocPolyMesh());
        if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return false;
        Owned<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
        if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) return false;
        if (pmesh->npolys == 0) return false;
        // Queries match polygons by their flags, and a polygon with none is passed over by a
        // filter such as the one in `findLinks`. Walkable ground therefore has to be marked here,
        // before `data` copies the flags into the tile.
        for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kGroundFlag : 0;
        // `out` is written only once all steps have succeeded; on false it is as the caller left
        // it.
        out.tx = tx;
        out.ty = ty;
        out.pmesh = std::move(pmesh);
        out.dmesh = std::move(dmesh);
        return true;
    }

    // Detour's tile data (owned by the caller) of those polygons and the links that start in
    // the tile; null when Detour refuses it.
    unsigned char* data(const TilePolygons& t, const std::vector<FoundLink>& links, int& size) {
        const rcConfig& cfg = base;
        const rcPolyMesh& pmesh = *t.pmesh;
        const rcPolyMeshDetail& dmesh = *t.dmesh;
        dtNavMeshCreateParams p{};
        p.verts = pmesh.verts;
        p.vertCount = pmesh.nverts;
        p.polys = pmesh.polys;
        p.polyAreas = pmesh.areas;
        p.polyFlags = pmesh.flags;
        p.polyCount = pmesh.npolys;
        p.nvp = pmesh.nvp;
        p.detailMeshes = dmesh.meshes;
        p.detailVerts = dmesh.verts;
        p.detailVertsCount = dmesh.nverts;
        p.detailTris = dmesh.tris;
        p.detailTriCount = dmesh.ntris;
        // The parameters point into these vectors, so they have to live until
        // `dtCreateNavMeshData` has returned.
        std::vector<float> verts, rads;
        std::vector<unsigned char> dirs, areas;
        std::vector<unsigned short> flags;
        std::vector<unsigned int> ids;
        for (const FoundLink& l : links) {
            // A link is stored once, in the tile where it starts, even when it ends in the next
            // one.
            if (l.tx != t.tx || l.ty != t.ty) continue;
            verts.insert(verts.end(), l.verts, l.verts + 6);
            rads.push_back(kLinkRadius);
            dirs.push_back(l.dir);
            areas.push_back(l.area);
            flags.push_back(kLinkFlag);
            ids.push_back(l.id);
        }
        if (!ids.empty()) {
            p.offMeshConVerts = verts.data();
            p.offMeshConRad = rads.data();
            p.offMeshConDir = dirs.data();
            p.offMeshConAreas = areas.data();
            p.offMeshConFlags = flags.data();
            p.offMeshConUserID = ids.data();
            p.offMeshConCount = int(ids.size());
        }
        // Back from cells to metres, taking the rounded values so that the tile agrees with the
        // voxels. A height of 1.8 m in cells of 0.25 m became 8 cells and is given here as 2 m.
        p.walkableHeight = float(cfg.walkableHeight) * cfg.ch;
        p.walkableRadius = float(cfg.walkableRadius) * cfg.cs;
        p.walkableClimb = float(cfg.walkableClimb) * cfg.ch;
        p.tileX = t.tx;
        p.tileY = t.ty;
        // The bounds come from the polygon mesh, from which Recast has already taken the border
        // off; the widened box of `polygons` would make tiles overlap.
        rcVcopy(p.bmin, pmesh.bmin);
        rcVcopy(p.bmax, pmesh.bmax);
        p.cs = cfg.cs;
        p.ch = cfg.ch;
        p.buildBvTree = true;
        unsigned char* out = nullptr;
        if (!dtCreateNavMeshData(&p, &out, &size)) return nullptr;
        return out;
    }

    static constexpr float kLinkRadius = 0.5f;  // m: the ends are found on the mesh, so they lie on it
};

// The floors a link site joins, found on the mesh built without links. A ladder's foot is the
// floor at the bottom of its volume; its top is the highest floor just beyond one of the
// volume's sides, at least a storey's step above the foot and no higher than the volume's top,
// that nothing stands in front of (a well's rim on three sides: the fourth is the way out). A teleporter leads from the floor inside its volume to the
// floor at its destination; a destination beyond the tiles next to it is left out (Detour joins
// a link to its own tile and the ones beside it alone).
float flat(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// True when a segment passes through one of the geometry's triangles (Möller and Trumbore).
bool blocked(const InputGeometry& geo, const Vec3& a, const Vec3& b) {
    // Not normalized, so that `k` below is a fraction of the segment: a hit 0.5 m along a 2 m
    // segment gives 0.25, and anything outside 0 to 1 lies beyond its ends.
    const Vec3 d = b - a;
    const float lo[3] = {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
    const float hi[3] = {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
    auto vert = [&](int i) { return Vec3(geo.vertices[size_t(i) * 3], geo.vertices[size_t(i) * 3 + 1], geo.vertices[size_t(i) * 3 + 2]); };
    for (size_t t = 0; t + 2 < geo.triangles.size(); t += 3) {
        const Vec3 p0 = vert(geo.triangles[t]), p1 = vert(geo.triangles[t + 1]), p2 = vert(geo.triangles[t + 2]);
        // Skips triangles whose bounds miss the segment's bounds, before the costlier test.
        if (std::max({p0.x, p1.x, p2.x}) < lo[0] || std::min({p0.x, p1.x, p2.x}) > hi[0] || std::max({p0.y, p1.y, p2.y}) < lo[1] ||
            std::min({p0.y, p1.y, p2.y}) > hi[1] || std::max({p0.z, p1.z, p2.z}) < lo[2] || std::min({p0.z, p1.z, p2.z}) > hi[2])
            continue;
        const Vec3 e1 = p1 - p0, e2 = p2 - p0;
        const Vec3 h = glm::cross(d, e2);
        const float det = glm::dot(e1, h);
        // The segment runs parallel to the triangle, or the triangle has no area; dividing by
        // `det` would give nonsense. The sign of `det` is not looked at, so triangles block from
        // both sides.
        if (std::abs(det) < 1e-9f) continue;
        const Vec3 s = a - p0;
        const float u = glm::dot(s, h) / det;
        if (u < 0 || u > 1) continue;
        const Vec3 q = glm::cross(s, e1);
        const float v = glm::dot(d, q) / det;
        if (v < 0 || u + v > 1) continue;
        const float k = glm::dot(e2, q) / det;
        if (k >= 0 && k <= 1) return true;
    }
    return false;
}

// Needs the mesh with its ground tiles already added. A site that lacks a floor at either end
// gives no link and does not stop the others.
std::vector<FoundLink> findLinks(const dtNavMesh& mesh, const InputGeometry& geo) {
    const std::vector<NavLinkSite>& sites = geo.links;
    std::vector<FoundLink> out;
    if (sites.empty()) return out;
    std::unique_ptr<dtNavMeshQuery, MeshDeleter> q(dtAllocNavMeshQuery());
    if (!q || dtStatusFailed(q->init(&mesh, 512))) return out;
    dtQueryFilter ground;
    ground.setIncludeFlags(kGroundFlag);
    auto nearest = [&](const Vec3& at, const Vec3& half, Vec3& found) {
        dtPolyRef ref = 0;
        float p[3];
        if (dtStatusFailed(q->findNearestPoly(&at.x, &half.x, &ground, &ref, p)) || !ref) return false;
        found = Vec3(p[0], p[1], p[2]);
        // Detour chooses polygons by whether their bounds overlap the search box, so the nearest
        // point on one can still lie outside it. Such a point counts as not found.
        return std::abs(found.x - at.x) <= half.x && std::abs(found.y - at.y) <= half.y && std::abs(found.z - at.z) <= half.z;
    };
    for (const NavLinkSite& s : sites) {
        float lo = 1e30f, hi = -1e30f;
        for (int i = 0; i < 8; ++i) {
            // The three bits of `i` choose the signs: 5 is +x, -y, +z. Turning all eight corners
            // gives the true lowest and highest point of a tilted volume.
            const Vec3 corner(i & 1 ? s.halfSize.x : -s.halfSize.x, i & 2 ? s.halfSize.y : -s.halfSize.y, i & 4 ? s.halfSize.z : -s.halfSize.z);
            const float y = (s.center + s.rotation * corner).y;
            lo = std::min(lo, y), hi = std::max(hi, y);
        }
        const float across = std::max(s.halfSize.x, s.halfSize.z);
        Vec3 start, end;
        // The search is centred on the volume's lowest height and reaches 0.8 m up and down, and
        // 0.6 m past the larger horizontal half size.
        if (!nearest(Vec3(s.center.x, lo, s.center.z), Vec3(across + 0.6f, 0.8f, across + 0.6f), start)) {
            logInfo("navigation mesh: no floor at the foot of link ", s.id, " (", s.center.x, ", ", lo, ", ", s.center.z, ")");
            continue;
        }
        bool found = false;
        if (s.kind == NavLinkSite::Kind::Climb) {
            // With the foot at y = 0 and the volume's top at 3, floors from 1.2 to 3.3 are
            // considered: the probe sits at 2.25 and reaches 1.05 either way. A volume too low to
            // leave such a range is skipped.
            const float bottom = start.y + 1.2f, top = hi + 0.3f;
            if (top <= bottom) continue;
            const Vec3 sides[4] = {s.rotation * Vec3(s.halfSize.x, 0, 0), s.rotation * Vec3(-s.halfSize.x, 0, 0),
                                   s.rotation * Vec3(0, 0, s.halfSize.z), s.rotation * Vec3(0, 0, -s.halfSize.z)};
            for (const Vec3& side : sides) {
                const Vec3 flatSide(side.x, 0, side.z);
                // A side that points straight up or down in a tilted volume has no horizontal
                // direction to normalize.
                if (glm::length(flatSide) < 1e-4f) continue;
                // With a half size of 0.5 m the probe stands 1.1 m from the centre, and the 0.7 m
                // box around it covers 0.4 to 1.8 m.
                Vec3 probe = s.center + flatSide + glm::normalize(flatSide) * 0.6f;
                probe.y = (bottom + top) * 0.5f;
                Vec3 at;
                // A floor more than 0.2 m below the best so far is dropped here, before the two
                // tests that go through the geometry's triangles.
                if (!nearest(probe, Vec3(0.7f, (top - bottom) * 0.5f, 0.7f), at) || (found && at.y < end.y - 0.2f)) continue;
                // Stepped off from the top of the climb, at the knee and at the chest.
                const bool free = !blocked(geo, Vec3(s.center.x, at.y + 0.3f, s.center.z), at + Vec3(0, 0.3f, 0)) &&
                                  !blocked(geo, Vec3(s.center.x, at.y + 1.0f, s.center.z), at + Vec3(0, 1.0f, 0));
                if (!free) continue;
                // Heights within 0.2 m count as the same floor, and then the nearer one wins.
                // Against a best of 3.0, a floor at 3.3 replaces it outright, while one at 3.1
                // does so only when it is closer to the centre.
                if (!found || at.y > end.y + 0.2f || flat(at, s.center) < flat(end, s.center)) end = at, found = true;
            }
        } else {
            found = nearest(s.destination, Vec3(1.0f, 1.5f, 1.0f), end);
        }
        if (!found) {
            logInfo("navigation mesh: no floor for the other end of link ", s.id);
            continue;
        }
        FoundLink l;
        l.verts[0] = start.x, l.verts[1] = start.y, l.verts[2] = start.z;
        l.verts[3] = end.x, l.verts[4] = end.y, l.verts[5] = end.z;
        // Climbs work in both directions, teleporters only from start to end.
        l.dir = s.kind == NavLinkSite::Kind::Climb ? DT_OFFMESH_CON_BIDIR : 0;
        l.area = s.kind == NavLinkSite::Kind::Climb ? kClimbArea : kWarpArea;
        l.id = unsigned(s.id);
        int ex = 0, ey = 0;
        mesh.calcTileLoc(&start.x, &l.tx, &l.ty);
        mesh.calcTileLoc(&end.x, &ex, &ey);
        // Diagonal neighbours pass: from tile (2, 3) a link may end in (3, 4), but not in (4, 3).
        if (std::abs(ex - l.tx) > 1 || std::abs(ey - l.ty) > 1) {
            logInfo("navigation mesh: link ", s.id, " leads too far for the mesh's tiles; left out");
            continue;
        }
        out.push_back(l);
    }
    return out;
}

// The smallest number of bits that can number `n` things: 1 gives 0, 5 gives 3, 64 gives 6.
int bitsFor(int n) {
    int b = 0;
    while ((1 << b) < n) ++b;
    return b;
}

}  // namespace

// Fills in triangles and bounds; the links are not gathered here. Character controllers are passed
// over although they are colliders, as they belong to things that move.
InputGeometry gatherGeometry(World& world) {
    InputGeometry g;
    std::vector<Vec3> v;
    std::vector<int> idx;
    world.forEachObject([&](SceneObject& o) {
        if (!o.activeInHierarchy()) return;
        bool any = false;
        for (const Collider* c : o.getComponents<Collider>())
            any = any || (c->isActiveAndEnabled() && !c->isTrigger && !dynamic_cast<const CharacterController*>(c));
        // The walk up the parents in `leftOut` is made only for objects that pass the two checks
        // before it.
        if (!any || !standsStill(o) || leftOut(o)) return;
        for (const Collider* c : o.getComponents<Collider>())
            if (c->isActiveAndEnabled() && !c->isTrigger && !dynamic_cast<const CharacterController*>(c)) appendColliderTriangles(*c, v, idx);
    });
    g.vertices.reserve(v.size() * 3);
    for (const Vec3& p : v) g.vertices.insert(g.vertices.end(), {p.x, p.y, p.z});
    g.triangles = std::move(idx);
    // With no vertices there is nothing to measure, and the bounds stay as `InputGeometry` starts
    // them.
    if (!v.empty()) rcCalcBounds(g.vertices.data(), int(v.size()), g.bmin, g.bmax);
    return g;
}

// Used by `buildMesh` and also by `geometryKey`, which hashes the result: a change to a value here
// makes saved meshes count as built from other geometry.
rcConfig buildConfig(const InputGeometry& geo, const NavMeshSettings& s) {
    // Zeroed because the key is taken over the raw bytes, so fields not set below must be the same
    // in each run.
    rcConfig c{};
    c.cs = s.cellSize;
    c.ch = s.cellHeight > 0 ? s.cellHeight : s.cellSize * 0.5f;
    c.walkableSlopeAngle = s.agentSlope;
    // Height and radius round up and climb rounds down, so the mesh never promises more room or
    // reach than the agent has. With `cs` 0.2 and `ch` 0.1, a height of 1.75 becomes 18 cells, a
    // climb of 0.45 becomes 4 and a radius of 0.5 becomes 3.
    c.walkableHeight = int(std::ceil(s.agentHeight / c.ch));
    c.walkableClimb = int(std::floor(s.agentClimb / c.ch));
    c.walkableRadius = int(std::ceil(s.agentRadius / c.cs));
    c.maxEdgeLen = int(12 / c.cs);
    c.maxSimplificationError = 1.3f;
    // Areas are counted in cells, so their real size follows the cell size: at 0.25 m, isolated
    // regions under 64 cells (4 m²) are dropped, and those under 400 cells (25 m²) are merged into
    // a neighbour where possible.
    c.minRegionArea = 8 * 8;
    c.mergeRegionArea = 20 * 20;
    // Detour refuses tiles whose polygons have more corners than this.
    c.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    c.detailSampleDist = c.cs * 6;
    c.detailSampleMaxError = c.ch;
    c.tileSize = std::max(16, s.tileSize);
    // Erosion also eats inward from the edge of the grid by the radius, so the border has to be
    // wider than that to keep the tile itself untouched.
    c.borderSize = c.walkableRadius + 3;
    c.width = c.height = c.tileSize + c.borderSize * 2;
    rcVcopy(c.bmin, geo.bmin);
    rcVcopy(c.bmax, geo.bmax);
    // Recast rounds a surface up to the next cell boundary; boundaries on whole multiples of
    // the cell height (and a hair above) put floors at y = 0, 3, ... exactly where they are.
    c.bmin[1] = std::floor(geo.bmin[1] / c.ch) * c.ch - c.ch + c.ch * 0.01f;
    c.bmax[1] += s.agentHeight;  // room to stand on the highest surface
    return c;
}

// Slots without a header are free. `loadMesh` compares this count with the one in the file.
int countTiles(const dtNavMesh& mesh) {
    int n = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i)
        if (const dtMeshTile* t = mesh.getTile(i); t && t->header) ++n;
    return n;
}

// Detour stores each link as a polygon of its own, so links are subtracted to leave the ground
// polygons.
int countPolygons(const dtNavMesh& mesh) {
    int n = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i)
        if (const dtMeshTile* t = mesh.getTile(i); t && t->header) n += t->header->polyCount - t->header->offMeshConCount;
    return n;
}

// The caller owns the mesh and frees it with `dtFreeNavMesh`. Null means that there was nothing to
// walk on or that Detour refused it; a mesh that is returned holds at least one tile.
dtNavMesh* buildMesh(const InputGeometry& geo, const NavMeshSettings& s) {
    if (geo.triangles.empty()) return nullptr;
    TileBuilder tb{geo, buildConfig(geo, s), {}, {}, {}};
    rcConfig& c = tb.base;

    const size_t n = geo.triangles.size() / 3;
    tb.triMin.resize(n * 2);
    tb.triMax.resize(n * 2);
    // Measured once for all tiles, since `polygons` goes through the whole list for each of them.
    // Index 1 is z, taken from `v[2]`.
    for (size_t i = 0; i < n; ++i) {
        float mn[2] = {1e30f, 1e30f}, mx[2] = {-1e30f, -1e30f};
        for (int k = 0; k < 3; ++k) {
            const float* v = &geo.vertices[size_t(geo.triangles[i * 3 + size_t(k)]) * 3];
            mn[0] = std::min(mn[0], v[0]), mx[0] = std::max(mx[0], v[0]);
            mn[1] = std::min(mn[1], v[2]), mx[1] = std::max(mx[1], v[2]);
        }
        tb.triMin[i * 2] = mn[0], tb.triMin[i * 2 + 1] = mn[1];
        tb.triMax[i * 2] = mx[0], tb.triMax[i * 2 + 1] = mx[1];
    }

    int gw = 0, gh = 0;
    rcCalcGridSize(geo.bmin, geo.bmax, c.cs, &gw, &gh);
    // Rounded up so that the last, partly filled tile is included: 130 cells in tiles of 64 make
    // 3.
    const int tw = (gw + c.tileSize - 1) / c.tileSize, th = (gh + c.tileSize - 1) / c.tileSize;
    // Tile and polygon numbers share 22 bits, which leaves Detour's 32-bit references the ten bits
    // they need for the salt. For 3 x 2 tiles that is 3 bits, so 8 slots of 524288 polygons each;
    // the cap of 14 leaves at least 8 bits for polygons.
    const int tileBits = std::min(bitsFor(std::max(1, tw * th)), 14);
    dtNavMeshParams params{};
    rcVcopy(params.orig, geo.bmin);
    params.tileWidth = params.tileHeight = float(c.tileSize) * c.cs;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << (22 - tileBits);
    dtNavMesh* mesh = dtAllocNavMesh();
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        logError("navigation mesh: Detour refused a mesh of ", tw, " x ", th, " tiles");
        dtFreeNavMesh(mesh);
        return nullptr;
    }
    // With links, the tiles are kept until their floors are found, and the mesh made again
    // with the links in the tiles they start in (the same tiles in the same order, so every
    // polygon keeps its reference).
    const bool keep = !geo.links.empty();
    std::vector<TilePolygons> kept;
    int tiles = 0;
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            TilePolygons t;
            if (!tb.polygons(x, y, t)) continue;
            int size = 0;
            unsigned char* data = tb.data(t, {}, size);
            if (!data) continue;
            // The flag decides who frees the data. Without links the mesh takes it over; with
            // links it stays ours, because the second mesh needs it after the first is gone. A
            // tile that is refused was not taken over in either case, so it is freed here.
            if (dtStatusFailed(mesh->addTile(data, size, keep ? 0 : DT_TILE_FREE_DATA, 0, nullptr))) {
                dtFree(data);
                continue;
            }
            ++tiles;
            if (keep) {
                t.data = data;
                t.size = size;
                kept.push_back(std::move(t));
            }
        }
    if (keep && tiles > 0) {
        const std::vector<FoundLink> links = findLinks(*mesh, geo);
        dtFreeNavMesh(mesh);  // the tiles' data is still ours
        mesh = dtAllocNavMesh();
        if (!mesh || dtStatusFailed(mesh->init(&params))) {
            dtFreeNavMesh(mesh);
            // No mesh has taken the kept tiles over at this point, so they have to be freed by
            // hand.
            for (TilePolygons& t : kept) dtFree(t.data);
            return nullptr;
        }
        tiles = 0;
        for (TilePolygons& t : kept) {
            // Only tiles in which a link starts are made anew; the rest go in with the data they
            // already have.
            const bool starts = std::any_of(links.begin(), links.end(), [&](const FoundLink& l) { return l.tx == t.tx && l.ty == t.ty; });
            if (starts) {
                int size = 0;
                // If Detour refuses the tile with its links, the old data stays and the ground is
                // kept without them.
                if (unsigned char* data = tb.data(t, links, size)) {
                    dtFree(t.data);
                    t.data = data;
                    t.size = size;
                }
            }
            // Here the second mesh becomes the owner, and frees the data along with itself.
            if (dtStatusFailed(mesh->addTile(t.data, t.size, DT_TILE_FREE_DATA, 0, nullptr))) dtFree(t.data);
            else ++tiles;
            t.data = nullptr;
        }
    }
    // Reached from both passes: `tiles` was counted afresh if the mesh was made again.
    if (tiles == 0) {
        dtFreeNavMesh(mesh);
        return nullptr;
    }
    return mesh;
}

}  // namespace engine::nav_detail
