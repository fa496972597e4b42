// The navigation mesh kept on disk between runs, one file a scene: the key (a hash of the
// triangles, the build settings and the mesh format) says which geometry it was built from, a
// checksum over the rest says it arrived whole. Anything that does not match is rebuilt.
//
// Layout (this machine's byte order; the file never leaves it):
//   "MNAV", format, key, vertex count, triangle count, Detour's mesh parameters, tile count,
//   checksum of what follows, then per tile its size and Detour's tile data.
#include <recastnavigation/DetourNavMeshBuilder.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "engine/nav/NavInternal.h"

namespace engine::nav_detail {

namespace {

constexpr char kMagic[4] = {'M', 'N', 'A', 'V'};
constexpr uint32_t kFormat = 1;

struct Header {
    char magic[4];
    uint32_t format;
    uint64_t key;
    uint32_t vertices, triangles;
    dtNavMeshParams params;
    uint32_t tiles;
    uint32_t pad = 0;
    uint64_t checksum;
};

// FNV-1a, 64 bits.
struct Hash {
    uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T> void value(const T& v) { bytes(&v, sizeof v); }
};

template <class T> void append(std::string& out, const T& v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); }

}  // namespace

uint64_t geometryKey(const InputGeometry& g, const NavMeshSettings& s) {
    Hash h;
    h.value(kFormat);
    h.value(int(DT_NAVMESH_VERSION));
    const rcConfig c = buildConfig(g, s);
    h.value(c);
    h.value(uint64_t(g.vertices.size()));
    h.bytes(g.vertices.data(), g.vertices.size() * sizeof(float));
    h.value(uint64_t(g.triangles.size()));
    h.bytes(g.triangles.data(), g.triangles.size() * sizeof(int));
    // The links go into the mesh: other links, another mesh (none: the key of the ground alone).
    if (!g.links.empty()) h.value(uint64_t(g.links.size()));
    for (const NavLinkSite& l : g.links) {
        h.value(uint8_t(l.kind));
        h.value(l.center), h.value(l.halfSize), h.value(l.rotation), h.value(l.destination);
        h.value(l.id);
    }
    return h.h;
}

bool saveMesh(const std::string& path, uint64_t key, const InputGeometry& g, const dtNavMesh& mesh, std::string& error) {
    std::string body;
    uint32_t tiles = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* t = mesh.getTile(i);
        if (!t || !t->header || !t->data) continue;
        append(body, uint32_t(t->dataSize));
        body.append(reinterpret_cast<const char*>(t->data), size_t(t->dataSize));
        ++tiles;
    }
    Header hd{};
    std::memcpy(hd.magic, kMagic, 4);
    hd.format = kFormat;
    hd.key = key;
    hd.vertices = uint32_t(g.vertices.size() / 3);
    hd.triangles = uint32_t(g.triangles.size() / 3);
    hd.params = *mesh.getParams();
    hd.tiles = tiles;
    Hash sum;
    sum.bytes(body.data(), body.size());
    hd.checksum = sum.h;

    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target(path);
    fs::create_directories(target.parent_path(), ec);
    // Written beside it and moved over it: a reader never sees half a file.
    const fs::path tmp = target.string() + ".tmp-" + std::to_string(::getpid());
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&hd), sizeof hd);
        out.write(body.data(), std::streamsize(body.size()));
        if (!out.flush()) {
            error = "cannot write " + tmp.string();
            out.close();
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, target, ec);
    if (ec) {
        error = "cannot replace " + target.string() + ": " + ec.message();
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

dtNavMesh* loadMesh(const std::string& path, uint64_t key, const InputGeometry& g, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why.clear();  // none saved yet
        return nullptr;
    }
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Header hd{};
    if (file.size() < sizeof hd) {
        why = "cut short";
        return nullptr;
    }
    std::memcpy(&hd, file.data(), sizeof hd);
    if (std::memcmp(hd.magic, kMagic, 4) != 0 || hd.format != kFormat) {
        why = "not a mesh of this version";
        return nullptr;
    }
    if (hd.key != key || hd.vertices != g.vertices.size() / 3 || hd.triangles != g.triangles.size() / 3) {
        why = "built from other geometry";
        return nullptr;
    }
    const char* p = file.data() + sizeof hd;
    const char* end = file.data() + file.size();
    Hash sum;
    sum.bytes(p, size_t(end - p));
    if (sum.h != hd.checksum) {
        why = "damaged (checksum)";
        return nullptr;
    }
    if (hd.tiles == 0 || hd.params.maxTiles <= 0 || hd.tiles > uint32_t(hd.params.maxTiles)) {
        why = "damaged (tiles)";
        return nullptr;
    }
    dtNavMesh* mesh = dtAllocNavMesh();
    if (!mesh || dtStatusFailed(mesh->init(&hd.params))) {
        dtFreeNavMesh(mesh);
        why = "refused by Detour";
        return nullptr;
    }
    for (uint32_t i = 0; i < hd.tiles; ++i) {
        uint32_t size = 0;
        if (end - p < ptrdiff_t(sizeof size)) break;
        std::memcpy(&size, p, sizeof size);
        p += sizeof size;
        if (size < sizeof(dtMeshHeader) || ptrdiff_t(size) > end - p) break;
        auto* data = static_cast<unsigned char*>(dtAlloc(int(size), DT_ALLOC_PERM));
        if (!data) break;
        std::memcpy(data, p, size);
        p += size;
        // The tiles go back in the order they were made, so each gets the reference it had.
        if (dtStatusFailed(mesh->addTile(data, int(size), DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(data);
            break;
        }
    }
    if (p != end || countTiles(*mesh) != int(hd.tiles)) {
        dtFreeNavMesh(mesh);
        why = "damaged (tile data)";
        return nullptr;
    }
    return mesh;
}

}  // namespace engine::nav_detail
