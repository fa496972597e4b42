/*
 * Registers MeshRenderer with the engine's registry: first the names of the values its three enum
 * fields can take, then the type itself, with describeMeshRenderer handed over to list the fields.
 */
#include "engine/gfx/MeshRenderer.h"

#include "engine/core/Registry.h"

namespace engine {

static void describeMeshRenderer(TypeBuilder<MeshRenderer>& t) {
    t.field("primitive", &MeshRenderer::primitive)
        .field("color", &MeshRenderer::color)
        .field("emission", &MeshRenderer::emission)
        .field("smoothness", &MeshRenderer::smoothness)
        .field("material", &MeshRenderer::material)
        .field("mesh", &MeshRenderer::mesh);
}

void registerMeshRendererType(Registry& r) {
    r.enumeration<Primitive>("primitive", {{"Box", Primitive::Box}, {"Sphere", Primitive::Sphere},
                                           {"Cylinder", Primitive::Cylinder}, {"Capsule", Primitive::Capsule},
                                           {"Plane", Primitive::Plane}, {"Quad", Primitive::Quad}});
    std::vector<std::pair<std::string, Material>> materials;
    // Counts from 0, so the enumerators must stay without gaps; one added after Straw is left out
    // unless kMaterialCount moves with it.
    for (int m = 0; m < kMaterialCount; ++m) materials.emplace_back(std::string(materialName(Material(m))), Material(m));
    r.enumeration<Material>("material", std::move(materials));
    std::vector<std::pair<std::string, Mesh>> meshes;
    // meshName falls back to "None", so a shape without a case there would be entered as a second
    // "None".
    for (int m = 0; m < kMeshCount; ++m) meshes.emplace_back(std::string(meshName(Mesh(m))), Mesh(m));
    r.enumeration<Mesh>("mesh", std::move(meshes));
    r.type<MeshRenderer>("MeshRenderer", describeMeshRenderer);
}

}  // namespace engine
