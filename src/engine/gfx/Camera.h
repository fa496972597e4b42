// A camera: where the world is seen from. The enabled camera with the highest depth on an
// active object is the one drawn; the others wait (a kill view or a hiding place's camera is
// switched on over the player's). The camera looks along its object's forward (+Z) with +Y up.
// Objects on the in-hand layer are drawn by the same camera over the world; they need no
// camera of their own.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Registry;

class Camera : public Component {
public:
    float fieldOfView = 60;      // vertical, degrees
    float nearClipPlane = 0.05f;
    float farClipPlane = 500;
    float depth = 0;
    Color backgroundColor{0.01f, 0.012f, 0.018f, 1};

    // World to camera space: X right, Y up, Z forward (left-handed, like the world).
    Mat4 viewMatrix() const;
    // Camera space to clip space for a screen of this width / height.
    Mat4 projectionMatrix(float aspect) const;
    // Where a world point lands on a screen of `size` pixels (origin bottom left), and its
    // distance in front of the camera; nullopt behind the camera.
    std::optional<Vec3> worldToScreenPoint(const Vec3& world, Vec2 size) const;
    // The ray from the near plane through a screen point (pixels, origin bottom left).
    struct Ray {
        Vec3 origin;
        Vec3 direction;  // unit length
    };
    Ray screenPointToRay(Vec2 screen, Vec2 size) const;
};

// The camera to draw: enabled, on an active object, highest depth (the first in scene order
// among equals). Null when there is none.
Camera* drawnCamera(const World& w);

void registerCameraType(Registry& r);

}  // namespace engine
