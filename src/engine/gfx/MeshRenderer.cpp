#include "engine/gfx/MeshRenderer.h"

#include "engine/core/Registry.h"

namespace engine {

static void describeMeshRenderer(TypeBuilder<MeshRenderer>& t) {
    t.field("primitive", &MeshRenderer::primitive)
        .field("color", &MeshRenderer::color)
        .field("emission", &MeshRenderer::emission)
        .field("smoothness", &MeshRenderer::smoothness);
}

void registerMeshRendererType(Registry& r) {
    r.enumeration<Primitive>("primitive", {{"Box", Primitive::Box}, {"Sphere", Primitive::Sphere},
                                           {"Cylinder", Primitive::Cylinder}, {"Capsule", Primitive::Capsule},
                                           {"Plane", Primitive::Plane}, {"Quad", Primitive::Quad}});
    r.type<MeshRenderer>("MeshRenderer", describeMeshRenderer);
}

}  // namespace engine
