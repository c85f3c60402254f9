#include "engine/render/TrailRenderer.h"

#include <algorithm>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/data/Fields.h"

namespace engine {

void TrailRenderer::prune(double now) {
  while (!points_.empty() && now - points_.front().time > time_) points_.pop_front();
}

void TrailRenderer::lateUpdate() {
  const double now = scene().time().time();
  const Vec3 p = node().position();
  if (emitting_ && (points_.empty() || glm::distance(points_.back().position, p) >= minVertexDistance_))
    points_.push_back({p, now});
  prune(now);
}

void TrailRenderer::render(Painter& painter, const Camera::Projection& view) {
  const double now = scene().time().time();
  prune(now);
  if (points_.empty() || time_ <= 0) return;

  // Screen points from the node (head) back to the tail, with their age along the trail.
  struct Screen {
    Vec2 at;
    float halfWidth;
    Color color;
  };
  std::vector<Screen> strip;
  strip.reserve(points_.size() + 1);
  const Color tint = color();
  // Samples closer on screen than this, or than the strip is wide there, add triangles but no
  // visible detail (and cost the software renderer, which scans each triangle's bounding box).
  constexpr float kMinPixels = 6.0f;
  auto push = [&](Vec3 world, float u, bool last) {
    const Vec3 c = view.toCamera(world);
    if (c.z < view.nearClip) return;
    const Vec2 at = view.toPainter(c);
    if (!last && strip.size() > 1 &&
        glm::distance(strip.back().at, at) < std::max(kMinPixels, 2 * strip.back().halfWidth))
      return;
    const float width = startWidth_ + (endWidth_ - startWidth_) * u;
    Color g = gradient_.evaluate(u);
    strip.push_back({at, 0.5f * width * view.focal / c.z,
                     {g.r * tint.r, g.g * tint.g, g.b * tint.b, g.a * tint.a}});
  };
  const Vec3 head = node().position();
  push(head, 0, false);
  for (auto it = points_.rbegin(); it != points_.rend(); ++it)
    push(it->position, std::clamp(static_cast<float>((now - it->time) / time_), 0.0f, 1.0f),
         std::next(it) == points_.rend());
  if (strip.size() < 2) return;

  std::vector<Vertex> vertices;
  std::vector<int> indices;
  vertices.reserve(2 * strip.size());
  indices.reserve(6 * strip.size());
  const int n = static_cast<int>(strip.size());
  for (int i = 0; i < n; ++i) {
    const Vec2 d = strip[std::min(i + 1, n - 1)].at - strip[std::max(i - 1, 0)].at;
    const float len = glm::length(d);
    const Vec2 normal = len > 1e-4f ? Vec2(-d.y, d.x) / len : Vec2(0, 0);
    const Vec2 off = normal * strip[i].halfWidth;
    vertices.push_back({strip[i].at + off, strip[i].color, {0, 0}});
    vertices.push_back({strip[i].at - off, strip[i].color, {0, 0}});
    if (i > 0) {
      const int a = 2 * (i - 1);
      indices.insert(indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
  }
  painter.drawGeometry(vertices, indices);
}

void TrailRenderer::describe(Fields& f) {
  WorldRenderer::describe(f);
  f.field("time", time_);
  f.field("startWidth", startWidth_);
  f.field("endWidth", endWidth_);
  f.field("minVertexDistance", minVertexDistance_);
  f.field("emitting", emitting_);
  std::shared_ptr<Gradient> gradient;
  f.asset("gradient", gradient);
  if (gradient) gradient_ = *gradient;
  f.check("time", time_ >= 0, "must be >= 0");
  f.check("startWidth", startWidth_ >= 0, "must be >= 0");
  f.check("endWidth", endWidth_ >= 0, "must be >= 0");
  f.check("minVertexDistance", minVertexDistance_ >= 0, "must be >= 0");
}

}  // namespace engine
