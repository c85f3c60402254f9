#pragma once
// A rectangle of `size` (local units, following the node's scale and rotation) centred on the
// offset.
#include <box2d/b2_polygon_shape.h>

#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size() const { return size_; }
  void setSize(Vec2 size);

  void describe(Fields& f) override;

 protected:
  bool computeShape(const Placement& placement) override;
  const b2Shape& shape() const override { return shape_; }
  void copyShapeInto(b2Shape& target) const override { static_cast<b2PolygonShape&>(target) = shape_; }

 private:
  Vec2 size_{1, 1};
  b2PolygonShape shape_;
};

}  // namespace engine
