#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

Quat quatFromEuler(Vec3 degrees) {
  const Vec3 r = degrees * kDegToRad;
  const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
  const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
  const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
  return qy * qx * qz;
}

namespace {
float wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  if (d >= 360.0f) d -= 360.0f;
  return d;
}
}  // namespace

Vec3 eulerFromQuat(Quat q) {
  // m[column][row]; the rotation is Ry * Rx * Rz. Worked in double: near x = ±90, y and z are
  // read from terms scaled by cos x, which float noise would swamp. x comes from atan2 of its
  // sine and cosine (asin loses precision there). Only at x = ±90 itself, where y and z turn
  // about the same axis, is z set to 0 and the whole turn given to y.
  const glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(q)));
  const double sx = std::clamp(-m[2][1], -1.0, 1.0);
  const double cx = std::hypot(m[0][1], m[1][1]);
  const double x = std::atan2(sx, cx);
  double y, z;
  if (cx > 1e-9) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0;
  }
  const double toDeg = 180.0 / 3.14159265358979323846;
  return {wrap360(static_cast<float>(x * toDeg)), wrap360(static_cast<float>(y * toDeg)),
          wrap360(static_cast<float>(z * toDeg))};
}

Quat angleAxis(float degrees, Vec3 axis) { return glm::angleAxis(degrees * kDegToRad, glm::normalize(axis)); }

}  // namespace engine
