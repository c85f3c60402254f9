#pragma once
// Triangles in world space with per-point colour and texture coordinates, drawn through a
// camera: clipped against the near plane, then projected to painter pixels. World renderers
// build one each frame.
#include <optional>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Painter.h"

namespace engine {

class WorldMesh {
 public:
  struct Point {
    Vec3 position;
    Color color;
    Vec2 uv{0, 0};
  };

  void clear();
  int add(const Point& p);
  void addTriangle(int a, int b, int c);
  // Adds a polygon given by its outline points (already added, in order) with these triangle
  // indices relative to the first outline point.
  void addTriangles(int first, const std::vector<int>& relativeIndices);

  // Cuts every triangle at the world height `y`; the parts below get their colours multiplied
  // by `below`, the parts above by `above`.
  void splitAtHeight(float y, Color below, Color above);

  void draw(Painter& painter, const Camera::Projection& view, const Texture* texture = nullptr) const;

  const std::vector<Point>& points() const { return points_; }
  const std::vector<int>& indices() const { return indices_; }

 private:
  std::vector<Point> points_;
  std::vector<int> indices_;
  // What draw and splitAtHeight build, kept to reuse their storage frame after frame.
  struct Scratch {
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    std::vector<Point> camera;
    std::vector<int> projected;
    std::vector<Point> splitPoints;
    std::vector<int> splitIndices;
  };
  mutable Scratch scratch_;
};

}  // namespace engine
