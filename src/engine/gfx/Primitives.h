// The triangle meshes of the primitives (see MeshRenderer.h for their sizes). Every triangle
// winds so that cross(b - a, c - a) points out of the surface, along its normals.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/gfx/MeshRenderer.h"

namespace engine {

struct MeshData {
    struct Vertex {
        Vec3 position;
        Vec3 normal;
        Vec3 tint{1, 1, 1};  // multiplies the surface's colour (a built shape's darker parts)
    };
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
};

// Round primitives have `segments` around their axis.
MeshData makePrimitiveMesh(Primitive p, int segments = 24);
// Radius of a sphere around the origin that holds the primitive at scale 1.
float primitiveBoundingRadius(Primitive p);
// Half sizes of the box around the origin that holds the primitive at scale 1.
Vec3 primitiveHalfExtents(Primitive p);

}  // namespace engine
