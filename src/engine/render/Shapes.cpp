/*
 * Builds outlines and triangle lists for flat shapes, and draws some shapes directly through a
 * painter. The builders work in whatever units the caller uses; those that fill a caller's vectors
 * append, and number their indices from the current point count, so several shapes can share one
 * list. Corners are quarter arcs taken in a fixed order of angles, which lets fills and outlines
 * made with the same segment count meet point for point. The fringe builder emits pairs of inner
 * and outer points, and its users rely on that alternation to fade the outer ones.
 */
#include "engine/render/Shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::shapes {

namespace {

// Twice the signed area of triangle o, a, b: positive for a counter-clockwise turn with y up.
// (0,0), (1,0), (0,1) gives 1.
float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Shoelace sum over the closed outline, with j trailing i and starting at the last point.
// Counter-clockwise with y up is positive, so a unit square gives 1 or -1 by its direction. An
// empty span never enters the loop and gives 0.
float signedArea(std::span<const Vec2> p) {
  float a = 0;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) a += p[j].x * p[i].y - p[i].x * p[j].y;
  return 0.5f * a;
}

// Expects a counter-clockwise triangle. Points on an edge count as inside, which stops triangulate
// from clipping an ear that another vertex touches.
bool inTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

void fillIndexed(Painter& painter, std::span<const Vec2> points, std::span<const int> indices, Color color) {
  std::vector<Vertex> v(points.size());
  for (size_t i = 0; i < points.size(); ++i) v[i] = {points[i], color, {0, 0}};
  painter.drawGeometry(v, indices);
}

// Adds a one-pixel feathered band outside `outline` (painter pixels) to a vertex list.
void featherEdge(std::vector<Vertex>& v, std::vector<int>& idx, std::span<const Vec2> outline, Color color);

// Emits segments + 1 points over a quarter turn, both ends included, and the fans index up to that
// last point. segments must be above 0, since it divides; 2 segments from angle 0 give points at
// 0, 45 and 90 degrees.
void arc(std::vector<Vec2>& out, Vec2 centre, float radius, float startRadians, int segments) {
  for (int i = 0; i <= segments; ++i) {
    const float a = startRadians + 0.5f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
    out.push_back(centre + radius * Vec2(std::cos(a), std::sin(a)));
  }
}

}  // namespace

namespace {
// Outline and width are in pixels here, hence the fixed 1.0. Ring indices start at 0 and are
// shifted past the vertices already in v, so the band can go out in the same draw call as the
// fill.
void featherEdge(std::vector<Vertex>& v, std::vector<int>& idx, std::span<const Vec2> outline, Color color) {
  std::vector<Vec2> points;
  std::vector<int> ring;
  featherTriangles(outline, 1.0f, points, ring);
  const int first = static_cast<int>(v.size());
  for (size_t i = 0; i < points.size(); ++i) v.push_back({points[i], i % 2 ? color.withAlpha(0) : color, {0, 0}});
  for (int i : ring) idx.push_back(first + i);
}
}  // namespace

// The count is per quarter turn. The gap between chord and arc grows with radius over segments
// squared, so a square root keeps it about even across sizes: radius 16 gives 6, radius 0 gives
// the minimum 2, and 256 or more stays at 24.
int segmentsForRadius(float radiusPixels) {
  return std::clamp(static_cast<int>(std::ceil(std::sqrt(std::max(radiusPixels, 0.0f)) * 1.5f)), 2, 24);
}

std::vector<Vec2> rectOutline(Vec2 min, Vec2 max) { return {min, {max.x, min.y}, max, {min.x, max.y}}; }

std::vector<Vec2> roundedRectOutline(Vec2 min, Vec2 max, float radius, int segments) {
  // A radius too large for the box shrinks to half the smaller side: a 4 by 2 box turns 3 into 1.
  // Neighbouring arcs then meet and repeat a point, which featherTriangles drops.
  radius = std::clamp(radius, 0.0f, 0.5f * std::min(max.x - min.x, max.y - min.y));
  if (radius <= 0) return rectOutline(min, max);
  if (segments <= 0) segments = segmentsForRadius(radius);
  const float q = 0.5f * std::numbers::pi_v<float>;
  std::vector<Vec2> out;
  out.reserve(4 * (segments + 1));
  // Each arc starts where the straight side after the previous one ends, so the sides need no
  // points of their own.
  arc(out, {max.x - radius, min.y + radius}, radius, -q, segments);
  arc(out, {max.x - radius, max.y - radius}, radius, 0, segments);
  arc(out, {min.x + radius, max.y - radius}, radius, q, segments);
  arc(out, {min.x + radius, min.y + radius}, radius, 2 * q, segments);
  return out;
}

std::vector<Vec2> circleOutline(Vec2 centre, float radius, int segments) {
  if (segments <= 0) segments = segmentsForRadius(radius);
  std::vector<Vec2> out;
  // Stops one step short of the full turn; the outline is closed implicitly and a repeated first
  // point would add an edge without length.
  const int n = 4 * segments;
  out.reserve(n);
  for (int i = 0; i < n; ++i) {
    const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
    out.push_back(centre + radius * Vec2(std::cos(a), std::sin(a)));
  }
  return out;
}

void roundedRectTriangles(Vec2 min, Vec2 max, float radius, int segments, std::vector<Vec2>& points,
                          std::vector<int>& indices) {
  radius = std::clamp(radius, 0.0f, 0.5f * std::min(max.x - min.x, max.y - min.y));
  auto quad = [&](Vec2 a, Vec2 b) {
    // Skips pieces without area. A 4 by 2 box with radius 1 has no middle band, only the strips
    // above and below and the corner fans.
    if (b.x <= a.x || b.y <= a.y) return;
    const int first = static_cast<int>(points.size());
    points.insert(points.end(), {a, {b.x, a.y}, b, {a.x, b.y}});
    indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
  };
  quad({min.x, min.y + radius}, {max.x, max.y - radius});
  // At radius 0 the middle band already covered the whole rectangle.
  if (radius <= 0) return;
  quad({min.x + radius, min.y}, {max.x - radius, min.y + radius});
  quad({min.x + radius, max.y - radius}, {max.x - radius, max.y});
  if (segments <= 0) segments = segmentsForRadius(radius);
  const float q = 0.5f * std::numbers::pi_v<float>;
  const Vec2 centres[4] = {{max.x - radius, min.y + radius},
                           {max.x - radius, max.y - radius},
                           {min.x + radius, max.y - radius},
                           {min.x + radius, min.y + radius}};
  for (int c = 0; c < 4; ++c) {
    const int centre = static_cast<int>(points.size());
    points.push_back(centres[c]);
    // (c - 1) * q starts the corners at -90, 0, 90 and 180 degrees, matching the order of centres.
    arc(points, centres[c], radius, (static_cast<float>(c) - 1) * q, segments);
    for (int i = 0; i < segments; ++i) indices.insert(indices.end(), {centre, centre + 1 + i, centre + 2 + i});
  }
}

void circleTriangles(Vec2 centre, float radius, int segments, std::vector<Vec2>& points, std::vector<int>& indices) {
  const int first = static_cast<int>(points.size());
  points.push_back(centre);
  const std::vector<Vec2> ring = circleOutline(centre, radius, segments);
  points.insert(points.end(), ring.begin(), ring.end());
  const int n = static_cast<int>(ring.size());
  // The modulo joins the last ring point back to the first. n comes from the ring because
  // circleOutline picks its own count when segments is 0 or less.
  for (int i = 0; i < n; ++i) indices.insert(indices.end(), {first, first + 1 + i, first + 1 + (i + 1) % n});
}

// Appends pairs of points, first the outline point and then its outer partner, for an outline of
// either direction. Adds nothing when fewer than 3 distinct points remain or the width is not
// positive.
void featherTriangles(std::span<const Vec2> given, float width, std::vector<Vec2>& points, std::vector<int>& indices) {
  // Without repeated points (arcs that meet end to end), whose edges have no direction.
  std::vector<Vec2> outline;
  outline.reserve(given.size());
  for (Vec2 p : given)
    if (outline.empty() || glm::distance(outline.back(), p) > 1e-5f * width) outline.push_back(p);
  while (outline.size() > 1 && glm::distance(outline.back(), outline.front()) <= 1e-5f * width) outline.pop_back();
  const int n = static_cast<int>(outline.size());
  if (n < 3 || !(width > 0)) return;
  // Outward normals of a counter-clockwise outline point right of each edge.
  const float turn = signedArea(std::span<const Vec2>(outline)) >= 0 ? 1.0f : -1.0f;
  // For a counter-clockwise outline an edge going along +x gets (0, -1), away from the interior;
  // turn flips that for a clockwise one.
  const auto normalOf = [&](Vec2 a, Vec2 b) {
    const Vec2 d = b - a;
    const float len = glm::length(d);
    return len > 1e-9f ? turn * Vec2(d.y, -d.x) / len : Vec2(0, 0);
  };
  const int first = static_cast<int>(points.size());
  for (int i = 0; i < n; ++i) {
    const Vec2 p = outline[i];
    const Vec2 before = normalOf(outline[(i + n - 1) % n], p), after = normalOf(p, outline[(i + 1) % n]);
    Vec2 m = before + after;
    const float len = glm::length(m);
    // Normals that cancel, where the outline doubles back on itself, leave no bisector, so the
    // next edge's normal stands in.
    m = len > 1e-6f ? m / len : after;
    // A mitre keeps the band's width at corners, capped where a corner is very sharp.
    const float along = std::max(glm::dot(m, after), 0.35f);
    points.push_back(p);
    // At a square corner along is about 0.707, so the outer point moves 1.414 widths and lies one
    // width from both edges. The cap limits the move to about 2.86 widths.
    points.push_back(p + m * (width / along));
  }
  for (int i = 0; i < n; ++i) {
    // Pair i sits at first + 2 * i, and the last edge wraps round to pair 0.
    const int a = first + 2 * i, b = first + 2 * ((i + 1) % n);
    indices.insert(indices.end(), {a, a + 1, b + 1, a, b + 1, b});
  }
}

// Ear clipping: repeatedly cuts off a convex corner whose triangle holds no other vertex, until
// three remain. The result indexes the given points, wound counter-clockwise with y up whatever
// the input direction; a simple pentagon gives 3 triangles.
std::vector<int> triangulate(std::span<const Vec2> polygon) {
  std::vector<int> tris;
  const int n = static_cast<int>(polygon.size());
  if (n < 3) return tris;
  std::vector<int> ring(n);
  for (int i = 0; i < n; ++i) ring[i] = i;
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
      // The erase made m and the neighbour positions stale, so the search restarts on the shorter
      // ring.
      break;
    }
    // A further pass would see the same ring and fail again.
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
  radius = std::clamp(radius, 0.0f, 0.5f * std::min(r.w, r.h));
  // Leaves before any corner work, which would otherwise build fans and arcs collapsed to points.
  if (radius <= 0) return rect(painter, r, color);
  // Three non-overlapping rectangles (painters fill those fast) and the four corner fans, so a
  // translucent colour is laid down exactly once everywhere.
  rect(painter, {r.x, r.y + radius, r.w, r.h - 2 * radius}, color);
  rect(painter, {r.x + radius, r.y, r.w - 2 * radius, radius}, color);
  rect(painter, {r.x + radius, r.y + r.h - radius, r.w - 2 * radius, radius}, color);
  const int segments = segmentsForRadius(radius);
  const float q = 0.5f * std::numbers::pi_v<float>;
  const Vec2 centres[4] = {{r.x + r.w - radius, r.y + radius},
                           {r.x + r.w - radius, r.y + r.h - radius},
                           {r.x + radius, r.y + r.h - radius},
                           {r.x + radius, r.y + radius}};
  std::vector<Vertex> v;
  std::vector<int> idx;
  v.reserve(4 * (segments + 2));
  idx.reserve(12 * segments);
  std::vector<Vec2> arcPoints;
  for (int c = 0; c < 4; ++c) {
    arcPoints.clear();
    arc(arcPoints, centres[c], radius, (static_cast<float>(c) - 1) * q, segments);
    const int centre = static_cast<int>(v.size());
    v.push_back({centres[c], color, {0, 0}});
    for (Vec2 p : arcPoints) v.push_back({p, color, {0, 0}});
    for (int i = 0; i < segments; ++i) idx.insert(idx.end(), {centre, centre + 1 + i, centre + 2 + i});
  }
  // The same segment count puts the band's inner points on the arcs above, so no gap opens between
  // fill and fringe. The band lies outside r and runs along the straight sides too.
  featherEdge(v, idx, roundedRectOutline({r.x, r.y}, {r.x + r.w, r.y + r.h}, radius, segments), color);
  painter.drawGeometry(v, idx);
}

void circle(Painter& painter, Vec2 centre, float radius, Color color) {
  // A radius of 0 or less draws nothing. When the painter declines the disc, a plain fan without a
  // faded edge is drawn instead.
  if (radius <= 0 || painter.drawDisc(centre, {radius, radius}, color)) return;
  const std::vector<Vec2> outline = circleOutline(centre, radius);
  std::vector<Vertex> v;
  v.reserve(outline.size() + 1);
  v.push_back({centre, color, {0, 0}});
  for (Vec2 p : outline) v.push_back({p, color, {0, 0}});
  std::vector<int> idx;
  const int n = static_cast<int>(outline.size());
  for (int i = 0; i < n; ++i) idx.insert(idx.end(), {0, 1 + i, 1 + (i + 1) % n});
  painter.drawGeometry(v, idx);
}

// The uv corners span 0 to 1, so the whole texture is stretched over r with (0, 0) at its
// top-left.
void sprite(Painter& painter, const Sprite& s, Rect r, Color color) {
  const Vertex v[4] = {{{r.x, r.y}, color, {0, 0}},
                       {{r.x + r.w, r.y}, color, {1, 0}},
                       {{r.x + r.w, r.y + r.h}, color, {1, 1}},
                       {{r.x, r.y + r.h}, color, {0, 1}}};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  painter.drawGeometry(v, idx, s.texture);
}

}  // namespace engine::shapes
