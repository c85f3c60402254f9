#pragma once
// Vector and rotation types for the whole game, with the conventions the game relies on:
// x right, y up, z forward into the screen; Euler angles in degrees, applied about z, then x,
// then y.
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;

// Rotation from Euler angles in degrees (z first, then x, then y).
Quat quatFromEuler(Vec3 degrees);
// Euler angles in degrees, each in [0, 360), of a rotation (inverse of quatFromEuler).
Vec3 eulerFromQuat(Quat q);
// Rotation of `degrees` about `axis`.
Quat angleAxis(float degrees, Vec3 axis);

// Linear interpolation without clamping.
inline float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace engine
