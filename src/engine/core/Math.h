// Vectors, rotations and colours of the engine: glm types under our own names.
// Rotations are quaternions; Euler angles are in degrees, applied Z, then X, then Y
// (roll, pitch, yaw), so that a yaw of 90 turns +Z (forward) into +X (right).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};

// Euler angles in degrees (x pitch, y yaw, z roll) to a rotation.
Quat quatFromEuler(const Vec3& degrees);
// The rotation as Euler angles in degrees, each in [0, 360).
Vec3 eulerFromQuat(const Quat& q);
// A rotation that looks along `forward` with `up` as the up direction.
Quat quatLookRotation(const Vec3& forward, const Vec3& up = kUp);
// Signed angle from a to b in degrees, in [-180, 180].
float deltaAngle(float a, float b);
// The angle in degrees between two directions.
float angleBetween(const Vec3& a, const Vec3& b);
float moveTowards(float current, float target, float maxDelta);
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta);
float clamp01(float v);
// Linear interpolation with t clamped to [0, 1].
float lerp(float a, float b, float t);

}  // namespace engine
