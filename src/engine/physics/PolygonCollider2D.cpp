/*
 * Turns local points into a Box2D polygon, running setConvex on a scratch shape to vet them and
 * again on the placed points to build the real one.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <stdexcept>

#include "engine/data/Fields.h"

namespace engine {

PolygonCollider2D::PolygonCollider2D() : points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}} {}

std::string PolygonCollider2D::problemWith(const std::vector<Vec2>& points) {
  const int count = static_cast<int>(points.size());
  // Tested before the copy, since the array below only has room for b2_maxPolygonVertices points.
  if (count < 3 || count > b2_maxPolygonVertices)
    return "needs 3 to " + std::to_string(b2_maxPolygonVertices) + " points, got " + std::to_string(count);
  b2Vec2 local[b2_maxPolygonVertices];
  for (int i = 0; i < count; ++i) local[i].Set(points[i].x, points[i].y);
  b2PolygonShape check;
  if (!setConvex(check, local, count)) return "points enclose no area (collinear or too close)";
  return {};
}

void PolygonCollider2D::setPoints(std::vector<Vec2> points) {
  // Throws before points_ is touched, so a rejected list leaves the old polygon in place.
  if (const std::string problem = problemWith(points); !problem.empty())
    throw std::invalid_argument(where() + ": PolygonCollider2D " + problem);
  points_ = std::move(points);
  reshape();
}

void PolygonCollider2D::describe(Fields& f) {
  Collider2D::describe(f);
  f.field("points", points_);
  // Outside Check mode the problem stays empty, so no trial polygon is built.
  const std::string problem = f.mode() == Fields::Mode::Check ? problemWith(points_) : std::string();
  f.check("points", problem.empty(), problem);
}

bool PolygonCollider2D::computeShape(const Placement& placement) {
  // Relies on points_ holding at most b2_maxPolygonVertices entries, the limit problemWith sets.
  b2Vec2 mapped[b2_maxPolygonVertices];
  const int count = static_cast<int>(points_.size());
  for (int i = 0; i < count; ++i) mapped[i] = placement.toBody(offset() + points_[i]);
  return setConvex(shape_, mapped, count);
}

}  // namespace engine
