#pragma once
// A ray in world space: camera rays for tap aiming, 3D ray casts.
#include "engine/core/Math.h"

namespace engine {

struct Ray3 {
  Vec3 origin{0, 0, 0};
  Vec3 direction{0, 0, 1};  // unit length
  Vec3 at(float t) const;
};

inline Vec3 Ray3::at(float t) const { return origin + direction * t; }

}  // namespace engine
