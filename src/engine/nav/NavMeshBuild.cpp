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

bool leftOut(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent()) {
        for (const NavMeshModifier* m : p->getComponents<NavMeshModifier>())
            if (m->ignoreFromBuild) return true;
        if (p->getComponent<NavMeshAgent>()) return true;  // agents do not walk around themselves
    }
    return false;
}

bool standsStill(const SceneObject& o) {
    for (const Rigidbody* rb : o.getComponents<Rigidbody>())
        if (rb->isActiveAndEnabled() && !rb->isKinematic) return false;
    return true;
}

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
    Context() : rcContext(true) {}

protected:
    void doLog(const rcLogCategory category, const char* msg, const int) override {
        if (category == RC_LOG_ERROR) logError("navigation mesh: ", msg);
        else if (category == RC_LOG_WARNING) logWarning("navigation mesh: ", msg);
    }
};

struct TileBuilder {
    const InputGeometry& geo;
    rcConfig base;
    std::vector<float> triMin, triMax;  // x, z bounds of each triangle
    Context ctx;

    // Returns Detour tile data (owned by the caller) or null for an empty tile.
    unsigned char* build(int tx, int ty, int& size) {
        rcConfig cfg = base;
        const float tcs = float(cfg.tileSize) * cfg.cs;
        cfg.bmin[0] = geo.bmin[0] + float(tx) * tcs;
        cfg.bmin[2] = geo.bmin[2] + float(ty) * tcs;
        cfg.bmax[0] = geo.bmin[0] + float(tx + 1) * tcs;
        cfg.bmax[2] = geo.bmin[2] + float(ty + 1) * tcs;
        cfg.bmin[0] -= float(cfg.borderSize) * cfg.cs;
        cfg.bmin[2] -= float(cfg.borderSize) * cfg.cs;
        cfg.bmax[0] += float(cfg.borderSize) * cfg.cs;
        cfg.bmax[2] += float(cfg.borderSize) * cfg.cs;

        std::vector<int> tris;
        const size_t n = geo.triangles.size() / 3;
        for (size_t i = 0; i < n; ++i) {
            if (triMax[i * 2] < cfg.bmin[0] || triMin[i * 2] > cfg.bmax[0] || triMax[i * 2 + 1] < cfg.bmin[2] || triMin[i * 2 + 1] > cfg.bmax[2]) continue;
            tris.insert(tris.end(), geo.triangles.begin() + long(i * 3), geo.triangles.begin() + long(i * 3 + 3));
        }
        if (tris.empty()) return nullptr;
        const int nt = int(tris.size() / 3), nv = int(geo.vertices.size() / 3);

        Owned<rcHeightfield> hf(rcAllocHeightfield());
        if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return nullptr;
        std::vector<unsigned char> areas(size_t(nt), 0);
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, geo.vertices.data(), nv, tris.data(), nt, areas.data());
        if (!rcRasterizeTriangles(&ctx, geo.vertices.data(), nv, tris.data(), areas.data(), nt, *hf, cfg.walkableClimb)) return nullptr;
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

        Owned<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
        if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) return nullptr;
        hf.reset();
        if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return nullptr;
        if (!rcBuildDistanceField(&ctx, *chf)) return nullptr;
        if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return nullptr;

        Owned<rcContourSet> cset(rcAllocContourSet());
        if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return nullptr;
        if (cset->nconts == 0) return nullptr;
        Owned<rcPolyMesh> pmesh(rcAllocPolyMesh());
        if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return nullptr;
        Owned<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
        if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) return nullptr;
        if (pmesh->npolys == 0) return nullptr;
        for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

        dtNavMeshCreateParams p{};
        p.verts = pmesh->verts;
        p.vertCount = pmesh->nverts;
        p.polys = pmesh->polys;
        p.polyAreas = pmesh->areas;
        p.polyFlags = pmesh->flags;
        p.polyCount = pmesh->npolys;
        p.nvp = pmesh->nvp;
        p.detailMeshes = dmesh->meshes;
        p.detailVerts = dmesh->verts;
        p.detailVertsCount = dmesh->nverts;
        p.detailTris = dmesh->tris;
        p.detailTriCount = dmesh->ntris;
        p.walkableHeight = float(cfg.walkableHeight) * cfg.ch;
        p.walkableRadius = float(cfg.walkableRadius) * cfg.cs;
        p.walkableClimb = float(cfg.walkableClimb) * cfg.ch;
        p.tileX = tx;
        p.tileY = ty;
        rcVcopy(p.bmin, pmesh->bmin);
        rcVcopy(p.bmax, pmesh->bmax);
        p.cs = cfg.cs;
        p.ch = cfg.ch;
        p.buildBvTree = true;
        unsigned char* data = nullptr;
        if (!dtCreateNavMeshData(&p, &data, &size)) return nullptr;
        return data;
    }
};

int bitsFor(int n) {
    int b = 0;
    while ((1 << b) < n) ++b;
    return b;
}

}  // namespace

InputGeometry gatherGeometry(World& world) {
    InputGeometry g;
    std::vector<Vec3> v;
    std::vector<int> idx;
    world.forEachObject([&](SceneObject& o) {
        if (!o.activeInHierarchy()) return;
        bool any = false;
        for (const Collider* c : o.getComponents<Collider>())
            any = any || (c->isActiveAndEnabled() && !c->isTrigger && !dynamic_cast<const CharacterController*>(c));
        if (!any || !standsStill(o) || leftOut(o)) return;
        for (const Collider* c : o.getComponents<Collider>())
            if (c->isActiveAndEnabled() && !c->isTrigger && !dynamic_cast<const CharacterController*>(c)) appendColliderTriangles(*c, v, idx);
    });
    g.vertices.reserve(v.size() * 3);
    for (const Vec3& p : v) g.vertices.insert(g.vertices.end(), {p.x, p.y, p.z});
    g.triangles = std::move(idx);
    if (!v.empty()) rcCalcBounds(g.vertices.data(), int(v.size()), g.bmin, g.bmax);
    return g;
}

rcConfig buildConfig(const InputGeometry& geo, const NavMeshSettings& s) {
    rcConfig c{};
    c.cs = s.cellSize;
    c.ch = s.cellHeight > 0 ? s.cellHeight : s.cellSize * 0.5f;
    c.walkableSlopeAngle = s.agentSlope;
    c.walkableHeight = int(std::ceil(s.agentHeight / c.ch));
    c.walkableClimb = int(std::floor(s.agentClimb / c.ch));
    c.walkableRadius = int(std::ceil(s.agentRadius / c.cs));
    c.maxEdgeLen = int(12 / c.cs);
    c.maxSimplificationError = 1.3f;
    c.minRegionArea = 8 * 8;
    c.mergeRegionArea = 20 * 20;
    c.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    c.detailSampleDist = c.cs * 6;
    c.detailSampleMaxError = c.ch;
    c.tileSize = std::max(16, s.tileSize);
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

int countTiles(const dtNavMesh& mesh) {
    int n = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i)
        if (const dtMeshTile* t = mesh.getTile(i); t && t->header) ++n;
    return n;
}

int countPolygons(const dtNavMesh& mesh) {
    int n = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i)
        if (const dtMeshTile* t = mesh.getTile(i); t && t->header) n += t->header->polyCount;
    return n;
}

dtNavMesh* buildMesh(const InputGeometry& geo, const NavMeshSettings& s) {
    if (geo.triangles.empty()) return nullptr;
    TileBuilder tb{geo, buildConfig(geo, s), {}, {}, {}};
    rcConfig& c = tb.base;

    const size_t n = geo.triangles.size() / 3;
    tb.triMin.resize(n * 2);
    tb.triMax.resize(n * 2);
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
    const int tw = (gw + c.tileSize - 1) / c.tileSize, th = (gh + c.tileSize - 1) / c.tileSize;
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
    int tiles = 0;
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            int size = 0;
            unsigned char* data = tb.build(x, y, size);
            if (!data) continue;
            if (dtStatusFailed(mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
                dtFree(data);
                continue;
            }
            ++tiles;
        }
    if (tiles == 0) {
        dtFreeNavMesh(mesh);
        return nullptr;
    }
    return mesh;
}

}  // namespace engine::nav_detail
