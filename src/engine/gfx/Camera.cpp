/*
 * Turns a camera's transform and lens fields into matrices, and uses both to go from world to
 * pixels and back. Nothing is cached: the matrices are rebuilt on each call, so results follow the
 * object's current transform. drawnCamera picks the camera to show from a whole world.
 */
#include "engine/gfx/Camera.h"

#include <algorithm>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    const Vec3 eye = t.position();
    return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

Mat4 Camera::projectionMatrix(float aspect) const {
    const float fov = glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f));
    const float n = std::max(nearClipPlane, 0.001f);
    // Keeps the planes apart: near 0.05 with far 0.02 gives far 0.1, so the depth range never has
    // zero length.
    const float f = std::max(farClipPlane, n * 2);
    return glm::perspectiveLH_NO(fov, aspect > 0 ? aspect : 1.0f, n, f);
}

std::optional<Vec3> Camera::worldToScreenPoint(const Vec3& world, Vec2 size) const {
    const Vec4 view = viewMatrix() * Vec4(world, 1);
    // Must come before the divide: clip.w equals view.z, so zero would blow up and a negative
    // depth would mirror the point.
    if (view.z <= 0) return std::nullopt;
    const Vec4 clip = projectionMatrix(size.y > 0 ? size.x / size.y : 1.0f) * view;
    const Vec2 ndc = Vec2(clip) / clip.w;
    return Vec3((ndc.x * 0.5f + 0.5f) * size.x, (ndc.y * 0.5f + 0.5f) * size.y, view.z);
}

Camera::Ray Camera::screenPointToRay(Vec2 screen, Vec2 size) const {
    const Vec2 ndc = size.x > 0 && size.y > 0 ? screen / size * 2.0f - 1.0f : Vec2(0);
    const Mat4 inv = glm::inverse(projectionMatrix(size.y > 0 ? size.x / size.y : 1.0f) * viewMatrix());
    // The projection's depth runs from -1 to 1, so these are one pixel on the near and far planes.
    Vec4 a = inv * Vec4(ndc, -1, 1), b = inv * Vec4(ndc, 1, 1);
    const Vec3 nearPoint = Vec3(a) / a.w, farPoint = Vec3(b) / b.w;
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

Camera* drawnCamera(const World& w) {
    Camera* best = nullptr;
    w.forEachObject([&](SceneObject& o) {
        if (!o.activeInHierarchy()) return;
        for (Camera* c : o.getComponents<Camera>())
            if (c->enabled() && (!best || c->depth > best->depth)) best = c;
    });
    return best;
}

static void describeCamera(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("depth", &Camera::depth)
        .field("backgroundColor", &Camera::backgroundColor);
}

void registerCameraType(Registry& r) { r.type<Camera>("Camera", describeCamera); }

}  // namespace engine
