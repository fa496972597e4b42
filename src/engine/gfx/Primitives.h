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
    };
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
};

MeshData makePrimitiveMesh(Primitive p);
// Radius of a sphere around the origin that holds the primitive at scale 1.
float primitiveBoundingRadius(Primitive p);
// Half sizes of the box around the origin that holds the primitive at scale 1.
Vec3 primitiveHalfExtents(Primitive p);

}  // namespace engine
