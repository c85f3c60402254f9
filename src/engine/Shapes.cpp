/*
 * Builds outlines for rectangles, rounded rectangles and circles, cuts polygons into triangles,
 * and fills shapes through a Painter. The outlines run counter-clockwise with y up and are convex,
 * so a triangle fan fills them. Polygons go through triangulate instead, which also handles
 * concave outlines and returns indices into the caller's points.
 */
#include "engine/Shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::shapes {

namespace {

// Twice the signed area of triangle o, a, b: positive when the turn is counter-clockwise with y
// up.
float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Shoelace sum: j trails i, so the first term closes the loop from the last point. Clockwise
// outlines give a negative area.
float signedArea(std::span<const Vec2> p) {
  float a = 0;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) a += p[j].x * p[i].y - p[i].x * p[j].y;
  return 0.5f * a;
}

// Needs a, b, c counter-clockwise. Points on an edge count as inside, so triangulate will not cut
// an ear that touches another corner.
bool inTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

void fillIndexed(Painter& painter, std::span<const Vec2> points, std::span<const int> indices, Color color) {
  std::vector<Vertex> v(points.size());
  for (size_t i = 0; i < points.size(); ++i) v[i] = {points[i], color, {0, 0}};
  painter.drawGeometry(v, indices);
}

// Adds a quarter turn with both ends included, so segments + 1 points.
void arc(std::vector<Vec2>& out, Vec2 centre, float radius, float startRadians, int segments) {
  for (int i = 0; i <= segments; ++i) {
    const float a = startRadians + 0.5f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
    out.push_back(centre + radius * Vec2(std::cos(a), std::sin(a)));
  }
}

}  // namespace

int segmentsForRadius(float radiusPixels) {
  return std::clamp(static_cast<int>(std::ceil(std::sqrt(std::max(radiusPixels, 0.0f)) * 1.5f)), 2, 24);
}

std::vector<Vec2> rectOutline(Vec2 min, Vec2 max) { return {min, {max.x, min.y}, max, {min.x, max.y}}; }

std::vector<Vec2> roundedRectOutline(Vec2 min, Vec2 max, float radius, int segments) {
  // Limited to half the shorter side so that corners cannot overlap: a 10 by 4 box takes at most
  // 2.
  radius = std::clamp(radius, 0.0f, 0.5f * std::min(max.x - min.x, max.y - min.y));
  if (radius <= 0) return rectOutline(min, max);
  if (segments <= 0) segments = segmentsForRadius(radius);
  const float q = 0.5f * std::numbers::pi_v<float>;
  std::vector<Vec2> out;
  out.reserve(4 * (segments + 1));
  // The corners follow each other counter-clockwise; each straight side is the gap between one
  // arc's end and the next one's start.
  arc(out, {max.x - radius, min.y + radius}, radius, -q, segments);
  arc(out, {max.x - radius, max.y - radius}, radius, 0, segments);
  arc(out, {min.x + radius, max.y - radius}, radius, q, segments);
  arc(out, {min.x + radius, min.y + radius}, radius, 2 * q, segments);
  return out;
}

std::vector<Vec2> circleOutline(Vec2 centre, float radius, int segments) {
  if (segments <= 0) segments = segmentsForRadius(radius);
  std::vector<Vec2> out;
  const int n = 4 * segments;
  out.reserve(n);
  for (int i = 0; i < n; ++i) {
    const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
    out.push_back(centre + radius * Vec2(std::cos(a), std::sin(a)));
  }
  return out;
}

// Ear clipping: repeatedly cuts off a convex corner whose triangle holds no other remaining
// corner. The result has n - 2 triangles, so 5 points give 9 indices; fewer than 3 points give
// none.
std::vector<int> triangulate(std::span<const Vec2> polygon) {
  std::vector<int> tris;
  const int n = static_cast<int>(polygon.size());
  if (n < 3) return tris;
  std::vector<int> ring(n);
  for (int i = 0; i < n; ++i) ring[i] = i;
  // The corner tests assume counter-clockwise order, so a clockwise outline is walked backwards.
  if (signedArea(polygon) < 0) std::reverse(ring.begin(), ring.end());
  tris.reserve(3 * (n - 2));
  int guard = 2 * n * n;  // a self-intersecting outline has no ears left at some point
  while (ring.size() > 3 && guard-- > 0) {
    bool clipped = false;
    const int m = static_cast<int>(ring.size());
    for (int i = 0; i < m; ++i) {
      const int ia = ring[(i + m - 1) % m], ib = ring[i], ic = ring[(i + 1) % m];
      const Vec2 a = polygon[ia], b = polygon[ib], c = polygon[ic];
      if (cross(a, b, c) <= 0) continue;  // reflex or flat corner
      bool empty = true;
      for (int k : ring)
        if (k != ia && k != ib && k != ic && inTriangle(polygon[k], a, b, c)) {
          empty = false;
          break;
        }
      if (!empty) continue;
      tris.insert(tris.end(), {ia, ib, ic});
      ring.erase(ring.begin() + i);
      clipped = true;
      break;
    }
    if (!clipped) break;
  }
  if (ring.size() >= 3)  // the last triangle, or a fan over what could not be clipped
    for (size_t i = 1; i + 1 < ring.size(); ++i) tris.insert(tris.end(), {ring[0], ring[i], ring[i + 1]});
  return tris;
}

void polygon(Painter& painter, std::span<const Vec2> points, Color color) {
  const std::vector<int> idx = triangulate(points);
  fillIndexed(painter, points, idx, color);
}

void rect(Painter& painter, Rect r, Color color) {
  const Vertex v[4] = {{{r.x, r.y}, color, {0, 0}},
                       {{r.x + r.w, r.y}, color, {1, 0}},
                       {{r.x + r.w, r.y + r.h}, color, {1, 1}},
                       {{r.x, r.y + r.h}, color, {0, 1}}};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  painter.drawGeometry(v, idx);
}

void roundedRect(Painter& painter, Rect r, float radius, Color color) {
  const std::vector<Vec2> outline = roundedRectOutline({r.x, r.y}, {r.x + r.w, r.y + r.h}, radius);
  std::vector<int> idx;  // convex: a fan
  for (int i = 1; i + 1 < static_cast<int>(outline.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
  fillIndexed(painter, outline, idx, color);
}

void circle(Painter& painter, Vec2 centre, float radius, Color color) {
  if (radius <= 0) return;
  const std::vector<Vec2> outline = circleOutline(centre, radius);
  std::vector<Vertex> v;
  v.reserve(outline.size() + 1);
  v.push_back({centre, color, {0, 0}});
  for (Vec2 p : outline) v.push_back({p, color, {0, 0}});
  std::vector<int> idx;
  const int n = static_cast<int>(outline.size());
  // Rim points start at index 1, and the modulo closes the fan: with n = 8 the last triangle is 0,
  // 8, 1.
  for (int i = 0; i < n; ++i) idx.insert(idx.end(), {0, 1 + i, 1 + (i + 1) % n});
  painter.drawGeometry(v, idx);
}

void sprite(Painter& painter, const Sprite& s, Rect r, Color color) {
  const Vertex v[4] = {{{r.x, r.y}, color, {0, 0}},
                       {{r.x + r.w, r.y}, color, {1, 0}},
                       {{r.x + r.w, r.y + r.h}, color, {1, 1}},
                       {{r.x, r.y + r.h}, color, {0, 1}}};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  painter.drawGeometry(v, idx, s.texture);
}

}  // namespace engine::shapes
