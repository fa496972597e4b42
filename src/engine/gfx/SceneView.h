// What one frame shows, gathered from the world without any drawing: the drawn camera's
// matrices, the shapes in view (the world's, then the in-hand layer's, which is drawn over the
// world), the lights that matter most, the ambient light and the fog. The front end draws it;
// tests read it.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/gfx/Light.h"
#include "engine/gfx/MeshRenderer.h"

namespace engine {

class World;

struct DrawItem {
    Primitive primitive = Primitive::Box;
    Mat4 model{1};
    Color color;
    Color emission{0, 0, 0, 1};
    float smoothness = 0;
    float distance = 0;  // from the eye, metres
    Material material = Material::None;
    float variation = 0;  // 0..1, fixed per object: shifts its material's texture
    Mesh mesh = Mesh::None;  // drawn instead of the primitive when set
};

// The six planes of a view volume (normals inwards), from its view-projection matrix.
struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& viewProj);
    bool sphereVisible(const Vec3& centre, float radius) const;
};

// Half sizes of the box around the item's origin that holds its shape at scale 1.
Vec3 drawHalfExtents(const DrawItem& it);

struct LightItem {
    LightType type = LightType::Point;
    Vec3 position{0};
    Vec3 direction{0, 0, 1};  // spot and directional: where the light goes
    Vec3 color{1};            // colour times intensity
    float range = 10;
    float cosOuter = 0;       // spot: cosine of half the cone angle
    float cosInner = 0;       // spot: full brightness inside this
};

struct SceneView {
    static constexpr int kMaxLights = 16;

    bool hasCamera = false;
    Mat4 view{1}, projection{1};
    Vec3 eye{0};
    Color background{0, 0, 0, 1};
    Color ambient{0, 0, 0, 1};
    bool fog = false;
    Color fogColor{0, 0, 0, 1};
    float fogDensity = 0;
    std::vector<DrawItem> world;   // near to far
    std::vector<DrawItem> inHand;  // drawn after clearing depth, over the world
    std::vector<LightItem> lights; // at most kMaxLights, directional first, then nearest
};

// Gathers the frame for a screen of that aspect (width / height). Objects on `inHandLayer`
// (the project's "InHand" layer, 28 when unnamed) go to `inHand`.
SceneView buildSceneView(const World& w, float aspect);
int inHandLayer(const World& w);

}  // namespace engine
