/*
 * Places a circle in the body's frame with the node's scale already multiplied into its radius.
 */
#include "engine/physics/CircleCollider2D.h"

#include <cmath>
#include <stdexcept>

#include "engine/data/Fields.h"

namespace engine {

void CircleCollider2D::setRadius(float radius) {
  if (!(radius >= 0) || !std::isfinite(radius))
    throw std::invalid_argument(where() + ": CircleCollider2D radius must be a finite value >= 0, got " +
                                std::to_string(radius));
  radius_ = radius;
  reshape();
}

void CircleCollider2D::describe(Fields& f) {
  Collider2D::describe(f);
  f.field("radius", radius_);
  f.check("radius", radius_ >= 0 && std::isfinite(radius_), "must be a finite value >= 0");
}

bool CircleCollider2D::computeShape(const Placement& placement) {
  shape_.m_p = placement.toBody(offset());
  // Radius 0.5 under scale (2, -3) gives 1.5: the circle stays round and a mirrored axis counts by
  // its absolute value.
  shape_.m_radius = radius_ * placement.radiusScale();
  return shape_.m_radius > 0;
}

}  // namespace engine
