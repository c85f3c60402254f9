/*
 * Builds the rectangle as four corners carried through the node's pose into the body's frame, so
 * scale and rotation end up in the polygon itself.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>
#include <stdexcept>

#include "engine/data/Fields.h"

namespace engine {

void BoxCollider2D::setSize(Vec2 size) {
  // The negated test also catches NaN, and throwing before the assignment keeps the old size and
  // shape.
  if (!(size.x >= 0 && size.y >= 0) || !std::isfinite(size.x) || !std::isfinite(size.y))
    throw std::invalid_argument(where() + ": BoxCollider2D size must be finite and >= 0, got (" +
                                std::to_string(size.x) + ", " + std::to_string(size.y) + ")");
  size_ = size;
  reshape();
}

void BoxCollider2D::describe(Fields& f) {
  Collider2D::describe(f);
  f.field("size", size_);
  f.check("size", size_.x >= 0 && size_.y >= 0 && std::isfinite(size_.x) && std::isfinite(size_.y),
          "must be finite and >= 0");
}

bool BoxCollider2D::computeShape(const Placement& placement) {
  const Vec2 h = size_ * 0.5f;
  const Vec2 o = offset();
  const b2Vec2 corners[4] = {placement.toBody(o + Vec2(-h.x, -h.y)), placement.toBody(o + Vec2(h.x, -h.y)),
                             placement.toBody(o + Vec2(h.x, h.y)), placement.toBody(o + Vec2(-h.x, h.y))};
  // A flat box such as size (2, 0) leaves a hull of two points: false, and the collider has no
  // fixture.
  return setConvex(shape_, corners, 4);
}

}  // namespace engine
