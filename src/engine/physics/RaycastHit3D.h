#pragma once
// The closest hit of a 3D ray cast against the 3D colliders.
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider3D.h"

namespace engine {

struct RaycastHit3D {
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};
  float distance = 0;
  Ref<Collider3D> collider;

  Node& node() const { return collider->node(); }
};

}  // namespace engine
