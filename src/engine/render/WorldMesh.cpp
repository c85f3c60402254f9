/*
 * Collects points and triangles that refer to them by index, can cut the triangles at a world
 * height, and turns them into painter geometry. Points are added first, since add returns the
 * index that triangles use. splitAtHeight replaces both lists, so indices handed out before it no
 * longer apply. Both splitAtHeight and draw cut triangles with clipPolygon and build their results
 * in the shared scratch buffers, which draw changes even though it is const.
 */
#include "engine/render/WorldMesh.h"

namespace engine {

namespace {

WorldMesh::Point mix(const WorldMesh::Point& a, const WorldMesh::Point& b, float t) {
  auto lerpC = [t](Color x, Color y) {
    return Color{x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  };
  return {a.position + (b.position - a.position) * t, lerpC(a.color, b.color), a.uv + (b.uv - a.uv) * t};
}

Color multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Keeps the part of a convex polygon where distance >= 0 (Sutherland-Hodgman, one plane).
template <class Distance>
int clipPolygon(const WorldMesh::Point* in, int n, WorldMesh::Point* out, Distance distance) {
  int count = 0;
  for (int i = 0; i < n; ++i) {
    const WorldMesh::Point& a = in[i];
    const WorldMesh::Point& b = in[(i + 1) % n];
    const float da = distance(a), db = distance(b);
    if (da >= 0) out[count++] = a;
    // The signs differ here, so da - db is never zero: da = 1 and db = -3 give t = 0.25, a quarter
    // of the way from a to b.
    if ((da >= 0) != (db >= 0)) out[count++] = mix(a, b, da / (da - db));
  }
  return count;
}

}  // namespace

void WorldMesh::clear() {
  points_.clear();
  indices_.clear();
}

int WorldMesh::add(const Point& p) {
  points_.push_back(p);
  return static_cast<int>(points_.size()) - 1;
}

void WorldMesh::addTriangle(int a, int b, int c) { indices_.insert(indices_.end(), {a, b, c}); }

// With first = 10, relative indices {0, 1, 2} become 10, 11, 12.
void WorldMesh::addTriangles(int first, const std::vector<int>& relativeIndices) {
  for (int i : relativeIndices) indices_.push_back(first + i);
}

void WorldMesh::splitAtHeight(float y, Color below, Color above) {
  std::vector<Point>& points = scratch_.splitPoints;
  std::vector<int>& indices = scratch_.splitIndices;
  points.clear();
  indices.clear();
  auto emit = [&](const Point* poly, int n, Color tint) {
    const int first = static_cast<int>(points.size());
    for (int i = 0; i < n; ++i) points.push_back({poly[i].position, multiply(poly[i].color, tint), poly[i].uv});
    // Fans out from the first corner: four corners give (0, 1, 2) and (0, 2, 3), while an empty
    // part adds nothing.
    for (int i = 1; i + 1 < n; ++i) indices.insert(indices.end(), {first, first + i, first + i + 1});
  };
  for (size_t t = 0; t + 2 < indices_.size(); t += 3) {
    const Point tri[3] = {points_[indices_[t]], points_[indices_[t + 1]], points_[indices_[t + 2]]};
    // Cutting a triangle by one plane leaves at most four corners.
    Point part[4];
    emit(part, clipPolygon(tri, 3, part, [y](const Point& p) { return y - p.position.y; }), below);
    emit(part, clipPolygon(tri, 3, part, [y](const Point& p) { return p.position.y - y; }), above);
  }
  // The old lists move into scratch, where the next split clears them and reuses their storage.
  points_.swap(points);
  indices_.swap(indices);
}

void WorldMesh::draw(Painter& painter, const Camera::Projection& view, const Texture* texture) const {
  if (indices_.empty()) return;
  std::vector<Vertex>& vertices = scratch_.vertices;
  std::vector<int>& indices = scratch_.indices;
  vertices.clear();
  indices.clear();
  // Points in camera space, and whether each lies in front of the near plane.
  std::vector<Point>& cam = scratch_.camera;
  std::vector<int>& projected = scratch_.projected;
  cam.resize(points_.size());
  // -1 marks a point not yet projected, so triangles that share it also share one output vertex.
  projected.assign(points_.size(), -1);
  for (size_t i = 0; i < points_.size(); ++i) cam[i] = {view.toCamera(points_[i].position), points_[i].color, points_[i].uv};
  auto vertexOf = [&](const Point& c) { return Vertex{view.toPainter(c.position), c.color, c.uv}; };
  const float nearZ = view.nearClip;
  for (size_t t = 0; t + 2 < indices_.size(); t += 3) {
    const int ids[3] = {indices_[t], indices_[t + 1], indices_[t + 2]};
    const bool front0 = cam[ids[0]].position.z >= nearZ, front1 = cam[ids[1]].position.z >= nearZ,
               front2 = cam[ids[2]].position.z >= nearZ;
    if (front0 && front1 && front2) {
      for (int id : ids) {
        if (projected[id] < 0) {
          projected[id] = static_cast<int>(vertices.size());
          vertices.push_back(vertexOf(cam[id]));
        }
        indices.push_back(projected[id]);
      }
      continue;
    }
    if (!front0 && !front1 && !front2) continue;
    // Clipping comes before toPainter so that corners behind the near plane are not projected. The
    // resulting corners are appended for this triangle alone, because cut points have no entry in
    // projected.
    const Point tri[3] = {cam[ids[0]], cam[ids[1]], cam[ids[2]]};
    Point part[4];
    const int n = clipPolygon(tri, 3, part, [nearZ](const Point& p) { return p.position.z - nearZ; });
    const int first = static_cast<int>(vertices.size());
    for (int i = 0; i < n; ++i) vertices.push_back(vertexOf(part[i]));
    for (int i = 1; i + 1 < n; ++i) indices.insert(indices.end(), {first, first + i, first + i + 1});
  }
  painter.drawGeometry(vertices, indices, texture);
}

}  // namespace engine
