#pragma once
// A flat shape in its node's local XY plane (scaled, rotated and placed by the node), painted
// with its own material: a rectangle, a rounded rectangle, a circle or a polygon. Sizes are in
// local units, centred on the node unless the polygon's points say otherwise.
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/WorldMesh.h"
#include "engine/render/WorldRenderer.h"

namespace engine {

class ShapeRenderer : public WorldRenderer {
 public:
  enum class Kind { Rectangle, RoundedRectangle, Circle, Polygon };

  void setRectangle(Vec2 size);
  void setRoundedRectangle(Vec2 size, float cornerRadius);
  void setCircle(float radius);
  // A simple polygon (convex or not) in local units.
  void setPolygon(std::vector<Vec2> points);

  Kind kind() const { return kind_; }
  Vec2 size() const { return size_; }
  float cornerRadius() const { return radius_; }
  const std::vector<Vec2>& points() const { return polygon_; }

  // The instance's own material; changing it affects this renderer only.
  Material& material() { return material_; }
  const Material& material() const { return material_; }

  void describe(Fields& f) override;
  void render(Painter& painter, const Camera::Projection& view) override;

 private:
  Color fillColor() const;
  bool drawAsDisc(Painter& painter, const Camera::Projection& view, Vec3 centre, float worldRadius);
  void triangles(float pixelsPerUnit, std::vector<Vec2>& points, std::vector<int>& indices) const;
  void feather(const Mat4& toWorld, float pixelsPerUnit, Vec2 lo, Vec2 span, Color fill);

  Kind kind_ = Kind::Rectangle;
  Vec2 size_{1, 1};
  float radius_ = 0;
  std::vector<Vec2> polygon_;
  Material material_;
  // Rebuilt every frame, kept to reuse their storage.
  std::vector<Vec2> local_;
  std::vector<int> localIndices_;
  std::vector<Vec2> outline_;
  WorldMesh mesh_;
};

}  // namespace engine
