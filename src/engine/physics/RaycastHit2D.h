#pragma once
// One hit of a 2D ray cast: where the ray meets the collider's surface, the surface normal there,
// and the distance from the ray's origin.
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider2D.h"

namespace engine {

struct RaycastHit2D {
  Vec2 point{0, 0};
  Vec2 normal{0, 0};
  float distance = 0;
  Ref<Collider2D> collider;

  Node& node() const { return collider->node(); }
};

}  // namespace engine
