#pragma once
// A convex polygon of 3 to 8 points in the node's local space (around the offset); points that
// are not convex are wrapped in their hull.
#include <string>
#include <vector>

#include <box2d/b2_polygon_shape.h>

#include "engine/physics/Collider2D.h"

namespace engine {

class PolygonCollider2D : public Collider2D {
 public:
  PolygonCollider2D();

  const std::vector<Vec2>& points() const { return points_; }
  // Throws std::invalid_argument naming the node when there are not 3 to 8 points or they
  // enclose no area.
  void setPoints(std::vector<Vec2> points);

  void describe(Fields& f) override;

 protected:
  bool computeShape(const Placement& placement) override;
  const b2Shape& shape() const override { return shape_; }
  void copyShapeInto(b2Shape& target) const override { static_cast<b2PolygonShape&>(target) = shape_; }

 private:
  // Empty when the points are usable, else what is wrong with them.
  static std::string problemWith(const std::vector<Vec2>& points);

  std::vector<Vec2> points_;
  b2PolygonShape shape_;
};

}  // namespace engine
