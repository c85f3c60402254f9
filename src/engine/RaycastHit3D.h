#pragma once
// The closest hit of a 3D ray cast against the 3D colliders.
#include "engine/Collider3D.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Ref.h"

namespace engine {

struct RaycastHit3D {
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};
  float distance = 0;
  Ref<Collider3D> collider;

  Node& node() const { return collider->node(); }
};

}  // namespace engine
