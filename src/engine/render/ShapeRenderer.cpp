/*
 * Turns a flat shape kept in local units into world-space triangles and draws them, starting
 * afresh on every render call. A circle is first offered to the painter as a ready-made disc;
 * whatever that path declines is triangulated, moved into the world by the node's matrix, given a
 * faded fringe when untextured, cut at the split height if there is one, and projected by the
 * mesh. The point and index buffers are shared scratch: the fringe step overwrites what the
 * triangulation left there, so the order inside render matters. Loading goes through the public
 * setters, which keeps kind and dimensions consistent.
 */
#include "engine/render/ShapeRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/data/Fields.h"
#include "engine/render/Shapes.h"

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

// Leaves size_ as it was, so code that needs a polygon's extent must measure the points, as render
// does.
void ShapeRenderer::setPolygon(std::vector<Vec2> points) {
  kind_ = Kind::Polygon;
  polygon_ = std::move(points);
}

// The rectangle and circle builders append while the polygon case assigns, so callers pass empty
// vectors to get the same result from each.
void ShapeRenderer::triangles(float pixelsPerUnit, std::vector<Vec2>& points, std::vector<int>& indices) const {
  const Vec2 half = 0.5f * size_;
  switch (kind_) {
    case Kind::Rectangle:
      // Passes 0 and not radius_, because setRectangle leaves the radius of an earlier shape in
      // place.
      shapes::roundedRectTriangles(-half, half, 0, 0, points, indices);
      break;
    case Kind::RoundedRectangle:
      shapes::roundedRectTriangles(-half, half, radius_, shapes::segmentsForRadius(radius_ * pixelsPerUnit), points,
                                   indices);
      break;
    case Kind::Circle:
      shapes::circleTriangles({0, 0}, radius_, shapes::segmentsForRadius(radius_ * pixelsPerUnit), points, indices);
      break;
    case Kind::Polygon:
      points = polygon_;
      indices = shapes::triangulate(polygon_);
      break;
  }
}

// With a split height only the tint goes into the vertices, since render hands both material
// colours to splitAtHeight. Otherwise the two multiply: a red of 0.5 tinted by 0.5 gives 0.25.
Color ShapeRenderer::fillColor() const {
  const Color base = material_.color;
  const Color tint = color();
  if (material_.splitHeight()) return tint;
  return {base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a * tint.a};
}

bool ShapeRenderer::drawAsDisc(Painter& painter, const Camera::Projection& view, Vec3 centre, float worldRadius) {
  // A plain circle lying flat in the world's xy plane projects to an ellipse with axes along the
  // screen's (the camera turns only about x), which the painter may draw from a cached picture.
  if (material_.texture || material_.splitHeight()) return false;
  // The absolute value also accepts a circle turned over to face the other way; 0.9999 allows a
  // tilt of roughly 0.8 degrees.
  const Vec3 normal = node().rotation() * Vec3(0, 0, 1);
  if (std::abs(normal.z) < 0.9999f) return false;
  const Vec3 ends[4] = {centre + Vec3(worldRadius, 0, 0), centre - Vec3(worldRadius, 0, 0),
                        centre + Vec3(0, worldRadius, 0), centre - Vec3(0, worldRadius, 0)};
  Vec2 at[4];
  for (int i = 0; i < 4; ++i) {
    const Vec3 c = view.toCamera(ends[i]);
    // One end in front of the near plane is enough to leave the circle to the mesh path.
    if (c.z < view.nearClip) return false;
    at[i] = view.toPainter(c);
  }
  // The centre is the middle of the projected vertical ends, not the projected centre, because
  // perspective shifts the two apart. Ends at y 100 and 140 give centre 120 and radius 20.
  const Vec2 radii{0.5f * glm::distance(at[0], at[1]), 0.5f * glm::distance(at[2], at[3])};
  return painter.drawDisc(0.5f * (at[2] + at[3]), radii, fillColor());
}

void ShapeRenderer::render(Painter& painter, const Camera::Projection& view) {
  const Node& n = node();
  const Mat4 toWorld = n.localToWorld();
  const Vec3 centre = Vec3(toWorld * Vec4(0, 0, 0, 1));
  // Curves get as many segments as their size on screen deserves.
  const float depth = std::max(view.toCamera(centre).z, view.nearClip);
  const Vec3 scale = n.lossyScale();
  if (kind_ == Kind::Circle && drawAsDisc(painter, view, centre, radius_ * std::max(std::abs(scale.x), std::abs(scale.y))))
    return;
  // Depth was held at or beyond the near plane, which keeps this division bounded. With focal 800,
  // depth 10 and scale 2 a local unit covers 160 pixels.
  const float pixelsPerUnit = view.focal / depth * std::max(std::abs(scale.x), std::abs(scale.y));
  local_.clear();
  localIndices_.clear();
  triangles(pixelsPerUnit, local_, localIndices_);
  // Must come before local_[0] is read: a rectangle without area or a polygon of two points yields
  // no triangles.
  if (localIndices_.empty()) return;

  Vec2 lo = local_[0], hi = local_[0];
  for (Vec2 p : local_) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // The floor keeps the uv division finite for a circle of radius 0, whose points all coincide.
  const Vec2 span = glm::max(hi - lo, Vec2(1e-6f));
  const Color base = material_.color;
  const bool split = material_.splitHeight().has_value();
  const Color fill = fillColor();
  mesh_.clear();
  for (Vec2 p : local_) {
    // v runs downwards while local y runs up, so the highest point gets v = 0 and the lowest v =
    // 1.
    const Vec2 uv{(p.x - lo.x) / span.x, 1.0f - (p.y - lo.y) / span.y};
    mesh_.add({Vec3(toWorld * Vec4(p, 0, 1)), fill, uv});
  }
  // Base 0 fits because the mesh was just cleared. This has to precede feather, which refills
  // localIndices_.
  mesh_.addTriangles(0, localIndices_);
  if (!material_.texture) feather(toWorld, pixelsPerUnit, lo, span, fill);
  if (split) mesh_.splitAtHeight(*material_.splitHeight(), base, material_.colorAbove);
  mesh_.draw(painter, view, material_.texture);
}

void ShapeRenderer::feather(const Mat4& toWorld, float pixelsPerUnit, Vec2 lo, Vec2 span, Color fill) {
  // About a pixel of fade outside the outline, so edges are smooth at any resolution.
  if (!(pixelsPerUnit > 0)) return;
  const Vec2 half = 0.5f * size_;
  outline_.clear();
  switch (kind_) {
    case Kind::Rectangle: outline_ = shapes::rectOutline(-half, half); break;
    case Kind::RoundedRectangle:
      outline_ = shapes::roundedRectOutline(-half, half, radius_, shapes::segmentsForRadius(radius_ * pixelsPerUnit));
      break;
    case Kind::Circle:
      outline_ = shapes::circleOutline({0, 0}, radius_, shapes::segmentsForRadius(radius_ * pixelsPerUnit));
      break;
    case Kind::Polygon: outline_ = polygon_; break;
  }
  local_.clear();
  localIndices_.clear();
  // One pixel in local units: at 160 pixels per unit the band is 0.00625 wide.
  shapes::featherTriangles(outline_, 1.0f / pixelsPerUnit, local_, localIndices_);
  int first = -1;
  for (size_t i = 0; i < local_.size(); ++i) {
    const Vec2 p = local_[i];
    const Vec2 uv{(p.x - lo.x) / span.x, 1.0f - (p.y - lo.y) / span.y};
    // Points come in pairs, the even one on the outline in full colour and the odd one outside
    // with alpha 0. The parity holds because local_ was cleared first.
    const int at = mesh_.add({Vec3(toWorld * Vec4(p, 0, 1)), i % 2 ? fill.withAlpha(0) : fill, uv});
    if (i == 0) first = at;
  }
  if (first >= 0) mesh_.addTriangles(first, localIndices_);
}

void ShapeRenderer::describe(Fields& f) {
  WorldRenderer::describe(f);
  if (f.mode() == Fields::Mode::Read) {
    Kind kind = kind_;
    Vec2 size = size_;
    // radius_ serves circles and rounded corners alike, so each local takes it only from its own
    // kind; a corner radius never turns into a circle's radius.
    float radius = kind_ == Kind::Circle ? radius_ : 0.5f;
    float cornerRadius = kind_ == Kind::RoundedRectangle ? radius_ : 0.0f;
    std::vector<Vec2> points = polygon_;
    f.choice("shape", kind,
             {{"Rectangle", Kind::Rectangle},
              {"RoundedRectangle", Kind::RoundedRectangle},
              {"Circle", Kind::Circle},
              {"Polygon", Kind::Polygon}});
    f.field("size", size);
    f.field("radius", radius);
    f.field("cornerRadius", cornerRadius);
    f.field("points", points);
    // Applied after all the fields are read, as the kind decides which of them count; a circle,
    // for instance, replaces size with its diameter.
    switch (kind) {
      case Kind::Rectangle:
        setRectangle(size);
        break;
      case Kind::RoundedRectangle:
        setRoundedRectangle(size, cornerRadius);
        break;
      case Kind::Circle:
        setCircle(radius);
        break;
      case Kind::Polygon:
        setPolygon(std::move(points));
        break;
    }
    // A copy: every renderer changes its own floats ("Height") without touching the others.
    std::shared_ptr<Material> material;
    f.asset("material", material);
    if (material) material_ = *material;
    return;
  }
  const bool finiteSize = std::isfinite(size_.x) && std::isfinite(size_.y);
  switch (kind_) {
    case Kind::Rectangle:
      f.check("size", finiteSize && size_.x >= 0 && size_.y >= 0, "must be finite and >= 0");
      break;
    case Kind::RoundedRectangle:
      f.check("size", finiteSize && size_.x >= 0 && size_.y >= 0, "must be finite and >= 0");
      // Sides of 4 and 2 allow a radius up to 1. NaN fails these comparisons by itself.
      f.check("cornerRadius", radius_ >= 0 && 2 * radius_ <= std::min(size_.x, size_.y),
              "must be >= 0 and at most half the smaller side");
      break;
    case Kind::Circle:
      f.check("radius", std::isfinite(radius_) && radius_ >= 0, "must be finite and >= 0");
      break;
    case Kind::Polygon:
      f.check("points", polygon_.size() >= 3, "a polygon needs at least 3 points");
      break;
  }
}

}  // namespace engine
