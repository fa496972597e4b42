// A drawn shape: one of the primitives or of the built shapes (Meshes.h), sized by its object's
// scale, in a plain colour or in one of the generated materials (Materials.h), which `color`
// then tints.
// Sizes at scale 1: box 1 m cube; sphere 1 m across; cylinder and capsule 2 m tall and 1 m
// across, standing on Y; plane 10 m × 10 m facing +Y; quad 1 m × 1 m facing -Z (towards a
// camera that looks along +Z at it).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/gfx/Materials.h"
#include "engine/gfx/Meshes.h"

namespace engine {

class Registry;

enum class Primitive { Box, Sphere, Cylinder, Capsule, Plane, Quad };

class MeshRenderer : public Component {
public:
    Primitive primitive = Primitive::Box;
    Color color{0.8f, 0.8f, 0.8f, 1};
    Color emission{0, 0, 0, 1};  // light of its own, added after lighting (a lamp's glass)
    float smoothness = 0.2f;     // 0 matte .. 1 glossy
    Material material = Material::None;  // None: the plain colour
    Mesh mesh = Mesh::None;              // a built shape instead of the primitive
};

void registerMeshRendererType(Registry& r);

}  // namespace engine
