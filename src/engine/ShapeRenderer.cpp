/*
 * Draws a flat shape lying in the node's local xy plane. The setters store the kind and its
 * dimensions; render asks outline for the local points, moves them to world space, fills mesh_
 * with triangles and draws it with the material's texture. mesh_ is cleared and refilled on each
 * render that has a drawable outline.
 */
#include "engine/ShapeRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "engine/Shapes.h"

namespace engine {

void ShapeRenderer::setRectangle(Vec2 size) {
  kind_ = Kind::Rectangle;
  size_ = size;
}

void ShapeRenderer::setRoundedRectangle(Vec2 size, float cornerRadius) {
  kind_ = Kind::RoundedRectangle;
  size_ = size;
  radius_ = cornerRadius;
}

void ShapeRenderer::setCircle(float radius) {
  kind_ = Kind::Circle;
  radius_ = radius;
  size_ = {2 * radius, 2 * radius};
}

void ShapeRenderer::setPolygon(std::vector<Vec2> points) {
  kind_ = Kind::Polygon;
  polygon_ = std::move(points);
}

std::vector<Vec2> ShapeRenderer::outline(float pixelsPerUnit) const {
  const Vec2 half = 0.5f * size_;
  switch (kind_) {
    case Kind::Rectangle:
      return shapes::rectOutline(-half, half);
    case Kind::RoundedRectangle:
      return shapes::roundedRectOutline(-half, half, radius_, shapes::segmentsForRadius(radius_ * pixelsPerUnit));
    case Kind::Circle:
      return shapes::circleOutline({0, 0}, radius_, shapes::segmentsForRadius(radius_ * pixelsPerUnit));
    case Kind::Polygon:
      return polygon_;
  }
  return {};
}

void ShapeRenderer::render(Painter& painter, const Camera::Projection& view) {
  const Node& n = node();
  const Mat4 toWorld = n.localToWorld();
  const Vec3 centre = Vec3(toWorld * Vec4(0, 0, 0, 1));
  // Curves get as many segments as their size on screen deserves.
  const float depth = std::max(view.toCamera(centre).z, view.nearClip);
  const Vec3 scale = n.lossyScale();
  // The larger axis scale decides: focal 1000, depth 10 and scale 2 give 200 pixels a unit, so a
  // radius of 0.5 covers 100 pixels and gets 15 segments a quarter.
  const float pixelsPerUnit = view.focal / depth * std::max(std::abs(scale.x), std::abs(scale.y));
  const std::vector<Vec2> local = outline(pixelsPerUnit);
  if (local.size() < 3) return;

  Vec2 lo = local[0], hi = local[0];
  for (Vec2 p : local) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // Keeps the uv division finite for an outline with no width or height.
  const Vec2 span = glm::max(hi - lo, Vec2(1e-6f));
  const Color base = material_.color;
  const Color tint = color();
  // With a split height the base colour is left out here, because splitAtHeight receives it
  // separately.
  const Color fill = material_.splitHeight() ? tint : Color{base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a * tint.a};
  mesh_.clear();
  for (Vec2 p : local) {
    // v is flipped: the highest local point gets 0 and the lowest 1.
    const Vec2 uv{(p.x - lo.x) / span.x, 1.0f - (p.y - lo.y) / span.y};
    mesh_.add({Vec3(toWorld * Vec4(p, 0, 1)), fill, uv});
  }
  if (kind_ == Kind::Polygon) {
    mesh_.addTriangles(0, shapes::triangulate(local));
  } else {
    // The other kinds are convex, so a fan from point 0 covers them.
    for (int i = 1; i + 1 < static_cast<int>(local.size()); ++i) mesh_.addTriangle(0, i, i + 1);
  }
  if (auto h = material_.splitHeight()) mesh_.splitAtHeight(*h, base, material_.colorAbove);
  mesh_.draw(painter, view, material_.texture);
}

}  // namespace engine
