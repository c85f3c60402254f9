#pragma once
// A circle of `radius` (in the node's local units, scaled by the larger of its x and y scale)
// around the offset.
#include <box2d/b2_circle_shape.h>

#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
 public:
  float radius() const { return radius_; }
  void setRadius(float radius);

  void describe(Fields& f) override;

 protected:
  bool computeShape(const Placement& placement) override;
  const b2Shape& shape() const override { return shape_; }
  void copyShapeInto(b2Shape& target) const override { static_cast<b2CircleShape&>(target) = shape_; }

 private:
  float radius_ = 0.5f;
  b2CircleShape shape_;
};

}  // namespace engine
