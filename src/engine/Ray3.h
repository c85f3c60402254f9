#pragma once
// A ray in world space, as made from the camera through a screen point.
#include "engine/Math.h"

namespace engine {

struct Ray3 {
  Vec3 origin{0, 0, 0};
  Vec3 direction{0, 0, 1};

  Vec3 pointAt(float distance) const { return origin + glm::normalize(direction) * distance; }
};

}  // namespace engine
