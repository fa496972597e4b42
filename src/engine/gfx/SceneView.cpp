/*
 * Turns a World into the SceneView to be drawn: air, camera matrices, and the draws and lights in
 * view. buildSceneView reads the settings first, then the camera, and returns before collecting
 * anything if there is none. Otherwise one walk over the objects tests each copy of a shape and
 * each positional light against the Frustum. Afterwards draws are sorted near to far and lights by
 * rank, of which SceneView::kMaxLights at most are kept.
 */
#include "engine/gfx/SceneView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Meshes.h"
#include "engine/gfx/Primitives.h"
#include "engine/gfx/RenderSettings.h"

namespace engine {

Frustum::Frustum(const Mat4& m) {
    // glm stores columns, so the transpose makes the matrix's rows available. A point is inside
    // when -w <= x <= w, and likewise for y and z; row 3 plus or minus row i turns each bound into
    // a plane whose positive side is inside.
    const Mat4 t = glm::transpose(m);
    const Vec4 rows[4] = {t[0], t[1], t[2], t[3]};
    for (int i = 0; i < 3; ++i) {
        planes[2 * i] = rows[3] + rows[i];
        planes[2 * i + 1] = rows[3] - rows[i];
    }
    // With unit normals the plane equation gives a true distance, which sphereVisible compares
    // with a radius.
    for (Vec4& p : planes) p /= glm::length(Vec3(p));
}

// Errs towards visible: a sphere outside near a corner of the frustum can still pass all six
// planes.
bool Frustum::sphereVisible(const Vec3& c, float r) const {
    for (const Vec4& p : planes)
        if (glm::dot(Vec3(p), c) + p.w < -r) return false;
    return true;
}

namespace {

// A shape's radius on screen, in shares of half the screen's height, below which it is not
// drawn: 0.002 is under a pixel at 720 lines.
constexpr float kSmallestShown = 0.002f;

// A number in 0..1 that stays with the object, so that two crates of the same wood do not
// show the same boards.
float objectVariation(const SceneObject& o) {
    // Depends on the handle's index alone. The shift by 8 at the end leaves 24 bits, which a float
    // holds exactly, and dividing by 2^24 keeps the result below 1.
    uint32_t h = o.handle().index * 0x9E3779B1U;
    h ^= h >> 15;
    h *= 0x85EBCA77U;
    h ^= h >> 13;
    return float(h >> 8) * (1.0f / 16777216.0f);
}

// Drops alpha and leaves the channels unconverted; an intensity above 1 can push them past 1.
Vec3 linearColor(const Color& c, float intensity) { return Vec3(c.r, c.g, c.b) * intensity; }

}  // namespace

Vec3 drawHalfExtents(const DrawItem& it) {
    return it.mesh == Mesh::None ? primitiveHalfExtents(it.primitive) : meshHalfExtents(it.mesh);
}

int inHandLayer(const World& w) {
    // A negative index means the project has no such layer; layer 28 then stands in.
    const int l = w.project().layerIndex("InHand");
    return l >= 0 ? l : 28;
}

SceneView buildSceneView(const World& w, float aspect) {
    SceneView v;
    RenderSettings defaults;
    const RenderSettings* settings = w.findObjectOfType<RenderSettings>();
    if (!settings) settings = &defaults;
    v.ambient = settings->ambientLight;
    v.fog = settings->fog && settings->fogDensity > 0;
    v.fogColor = settings->fogColor;
    v.fogDensity = std::max(settings->fogDensity, 0.0f);

    const Camera* cam = drawnCamera(w);
    // Fog, when on, overrides the camera's background. Without a camera the default Camera's
    // colour is used.
    v.background = v.fog ? v.fogColor : cam ? cam->backgroundColor : Camera{}.backgroundColor;
    if (!cam) return v;
    v.hasCamera = true;
    v.view = cam->viewMatrix();
    v.projection = cam->projectionMatrix(aspect);
    v.eye = cam->transform().position();
    // Projection times view gives planes in world space, so centres and light positions are tested
    // untransformed.
    const Frustum frustum(v.projection * v.view);
    const int handLayer = inHandLayer(w);

    std::vector<LightItem> lights;
    std::vector<float> lightRank;
    std::vector<Mat4> placements;
    w.forEachObject([&](SceneObject& o) {
        if (!o.activeInHierarchy()) return;
        for (const auto& c : o.components()) {
            if (!c->enabled()) continue;
            if (auto* r = dynamic_cast<const MeshRenderer*>(c.get())) {
                const Transform& t = o.transform();
                const Mat4 model = t.localToWorld();
                auto& list = o.layer() == handLayer ? v.inHand : v.world;
                // The model and the distance of 0 are placeholders, overwritten for each copy
                // below.
                DrawItem item{r->primitive, model, r->color, r->emission, r->smoothness, 0, r->material, objectVariation(o), r->mesh};
                placements.clear();
                if (r->mesh == Mesh::None) placements.push_back(model);
                else meshPlacements(r->mesh, model, placements);
                // A built shape's radius reaches the corner of its box: half sizes of 0.5 each
                // give 0.866.
                const float shapeRadius = r->mesh == Mesh::None ? primitiveBoundingRadius(r->primitive) : glm::length(drawHalfExtents(item));
                // Each copy is culled on its own: a long fence is drawn only where it is in view.
                for (const Mat4& m : placements) {
                    const Vec3 centre = Vec3(m[3]);
                    // The longest column is the largest axis scale; a scale of (1, 2, 0.1) doubles
                    // the radius.
                    const float scale = std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
                    const float radius = shapeRadius * scale;
                    if (!frustum.sphereVisible(centre, radius)) continue;
                    item.model = m;
                    // Set before the size test, which multiplies by it rather than dividing, so a
                    // distance of 0 does no harm. With projection[1][1] = 1, a radius of 0.5 is
                    // dropped beyond 250 m.
                    item.distance = glm::length(centre - v.eye);
                    // What would cover less than about a pixel of a 720-line screen is left out.
                    if (radius * v.projection[1][1] < kSmallestShown * item.distance) continue;
                    list.push_back(item);
                }
            } else if (auto* l = dynamic_cast<const Light*>(c.get())) {
                if (l->intensity <= 0) continue;
                const Transform& t = o.transform();
                LightItem li;
                li.type = l->lightType;
                li.position = t.position();
                li.direction = glm::normalize(t.forward());
                li.color = linearColor(l->color, l->intensity);
                li.range = std::max(l->range, 0.01f);
                // spotAngle is the full cone, so 60 degrees gives a half angle of 30: cosOuter is
                // 0.866 and cosInner, at 22.5 degrees, 0.924. The clamp keeps the half angle below
                // 90.
                const float half = glm::radians(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f);
                li.cosOuter = std::cos(half);
                li.cosInner = std::cos(half * 0.75f);
                float rank = -1e9f;  // directional lights always come first
                if (li.type != LightType::Directional) {
                    if (!frustum.sphereVisible(li.position, li.range)) continue;
                    // Distance to the edge of the light's reach, negative when the eye is within
                    // it: 10 m away with range 12 ranks -2, ahead of 5 m away with range 4, which
                    // ranks 1.
                    rank = glm::length(li.position - v.eye) - li.range;
                }
                lights.push_back(li);
                lightRank.push_back(rank);
            }
        }
    });

    // Sorting indices keeps lights and lightRank matched. Equal ranks, such as those of
    // directional lights, stay in the order of the walk.
    std::vector<size_t> order(lights.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return lightRank[a] < lightRank[b]; });
    for (size_t i = 0; i < order.size() && int(v.lights.size()) < SceneView::kMaxLights; ++i) v.lights.push_back(lights[order[i]]);

    auto nearFirst = [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; };
    std::stable_sort(v.world.begin(), v.world.end(), nearFirst);
    std::stable_sort(v.inHand.begin(), v.inHand.end(), nearFirst);
    return v;
}

}  // namespace engine
