#pragma once
// Base of the few 3D colliders that a 3D ray cast (tap aiming) can hit. They take part while
// enabled on an active node, on their node's layer.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ray3.h"

namespace engine {

class Collider3D : public Component {
 public:
  ~Collider3D() override;

  struct Intersection {
    float distance;
    Vec3 normal;
  };
  // Where a ray of unit `direction` from `origin` enters this shape, within `maxDistance`. A ray
  // that starts inside the shape does not hit it.
  virtual std::optional<Intersection> intersect(const Ray3& unitRay, float maxDistance) const = 0;

  void onEnable() override;
  void onDisable() override;

 protected:
  Collider3D() = default;

 private:
  bool inWorld_ = false;
};

}  // namespace engine
