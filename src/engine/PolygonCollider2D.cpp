/*
 * Keeps a convex polygon's points and turns them into a Box2D shape. setPoints tries new points on
 * a throwaway shape before storing them; computeShape maps the stored points, shifted by the
 * collider's offset, into the body's space.
 */
#include "engine/PolygonCollider2D.h"

#include <stdexcept>

namespace engine {

PolygonCollider2D::PolygonCollider2D() : points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}} {}

void PolygonCollider2D::setPoints(std::vector<Vec2> points) {
  // The count is checked before the fixed-size array is filled, and both checks throw before
  // points_ changes, so a rejected outline leaves the old one in place.
  const int count = static_cast<int>(points.size());
  if (count < 3 || count > b2_maxPolygonVertices)
    throw std::invalid_argument(where() + ": PolygonCollider2D needs 3 to " + std::to_string(b2_maxPolygonVertices) +
                                " points, got " + std::to_string(count));
  b2Vec2 local[b2_maxPolygonVertices];
  for (int i = 0; i < count; ++i) local[i].Set(points[i].x, points[i].y);
  b2PolygonShape check;
  if (!setConvex(check, local, count))
    throw std::invalid_argument(where() + ": PolygonCollider2D points enclose no area (collinear or too close)");
  points_ = std::move(points);
  reshape();
}

bool PolygonCollider2D::computeShape(const Placement& placement) {
  b2Vec2 mapped[b2_maxPolygonVertices];
  const int count = static_cast<int>(points_.size());
  for (int i = 0; i < count; ++i) mapped[i] = placement.toBody(offset() + points_[i]);
  return setConvex(shape_, mapped, count);
}

}  // namespace engine
