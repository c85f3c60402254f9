#include "engine/render/TrailRenderer.h"

#include <algorithm>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/data/Fields.h"

namespace engine {

TrailRenderer::Tally TrailRenderer::tally_;

int TrailRenderer::liveCount(Scene& scene) {
  return tally_.scene == &scene && tally_.frame == scene.time().frameCount() ? tally_.live : 0;
}

float TrailRenderer::drawnTime() const {
  const int live = liveCount(scene());
  if (crowdFrom_ <= 0 || live <= crowdFrom_) return time_;
  const float t = std::min(1.0f, static_cast<float>(live - crowdFrom_) / static_cast<float>(crowdTo_ - crowdFrom_));
  return time_ * (1.0f + (crowdShortest_ - 1.0f) * t);
}

void TrailRenderer::prune(double now) {
  while (!points_.empty() && now - points_.front().time > time_) points_.pop_front();
}

int TrailRenderer::pointCount() const {
  int count = 0;
  for (auto it = points_.rbegin(); it != points_.rend() && prunedAt_ - it->time <= time_; ++it) ++count;
  return count;
}

void TrailRenderer::lateUpdate() {
  Scene& scene = this->scene();
  // Nothing will draw what it would record (a headless run).
  if (!scene.drawn()) return;
  // A trail that records nothing reads no node: one handed over by its ball only fades.
  if (!emitting_ && points_.empty()) return;
  const Time& time = scene.time();
  const double now = time.time();
  if (emitting_) {
    // A trail at its parent's origin (a ball's) is where the parent is: reading the parent's
    // position spares building the parent's matrix every frame, and differs at most in a zero's sign.
    const Node* at = &node();
    while (at->parent() && at->localPosition() == Vec3(0)) at = at->parent();
    const Vec3 p = at->position();
    if (points_.empty() || glm::distance(newest_.position, p) >= minVertexDistance_) {
      // Room at first use for twice the samples of `time` seconds at this frame rate (as much as
      // the list needs to stop allocating), within reason under a slowed clock.
      if (const float dt = time.deltaTime(); points_.capacity() == 0 && time_ > 0 && dt > 0)
        points_.reserve(2 * static_cast<std::size_t>(std::min(time_ / dt + 2, 512.0f)));
      if (points_.full()) prune(prunedAt_);
      newest_ = {p, now};
      points_.push_back(newest_);
    }
  }
  prunedAt_ = now;
  if (expired(now)) {
    points_.clear();
    return;
  }
  const std::uint64_t frame = time.frameCount();
  if (tally_.scene != &scene || tally_.frame != frame) tally_ = {&scene, frame, 0};
  ++tally_.live;
}

void TrailRenderer::render(Painter& painter, const Camera::Projection& view) {
  const double now = scene().time().time();
  prune(now);
  const float shown = drawnTime();
  if (points_.empty() || shown <= 0) return;

  // Screen points from the node (head) back to the tail, with their age along the trail.
  std::vector<Screen>& strip = strip_;
  strip.clear();
  const Color tint = color();
  // Samples closer on screen than this, or than the strip is wide there, add triangles but no
  // visible detail (and cost the software renderer, which sets up each triangle and row).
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
  for (auto it = points_.rbegin(); it != points_.rend() && now - it->time <= shown; ++it) {
    const auto next = std::next(it);
    push(it->position, std::clamp(static_cast<float>((now - it->time) / shown), 0.0f, 1.0f),
         next == points_.rend() || now - next->time > shown);
  }
  if (strip.size() < 2) return;
  simplify(strip);

  std::vector<Vertex>& vertices = vertices_;
  std::vector<int>& indices = indices_;
  vertices.clear();
  indices.clear();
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

void TrailRenderer::simplify(std::vector<Screen>& strip) {
  // Along a straight, evenly fading stretch the samples in between add triangles but nothing
  // visible: a sample is dropped when the strip from the last one kept to the next one passes
  // within a third of a pixel of it (and of those dropped before it), as wide and as coloured.
  constexpr float kPixels = 0.35f, kLevels = 1.5f / 255.0f;
  constexpr float kLongest = 64.0f;  // pixels between kept samples, so curves of the fade stay
  const auto liesOn = [&](const Screen& a, const Screen& b, const Screen& p) {
    const Vec2 ab = b.at - a.at;
    const float t = std::clamp(glm::dot(p.at - a.at, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
    if (glm::distance(a.at + ab * t, p.at) > kPixels) return false;
    if (std::abs(a.halfWidth + (b.halfWidth - a.halfWidth) * t - p.halfWidth) > kPixels) return false;
    const auto off = [&](float x, float y, float z) { return std::abs(x + (y - x) * t - z) > kLevels; };
    return !(off(a.color.r, b.color.r, p.color.r) || off(a.color.g, b.color.g, p.color.g) ||
             off(a.color.b, b.color.b, p.color.b) || off(a.color.a, b.color.a, p.color.a));
  };
  std::size_t kept = 0, from = 0;  // strip[0, kept) is the result; strip[from] its last sample
  for (std::size_t j = 1; j + 1 < strip.size(); ++j) {
    const Screen& a = strip[from];
    const Screen& b = strip[j + 1];
    bool drop = glm::distance(a.at, b.at) <= kLongest;
    for (std::size_t k = from + 1; drop && k <= j; ++k) drop = liesOn(a, b, strip[k]);
    if (drop) continue;
    strip[++kept] = strip[j];
    from = j;
  }
  strip[++kept] = strip.back();
  strip.resize(kept + 1);
}

void TrailRenderer::describe(Fields& f) {
  WorldRenderer::describe(f);
  f.field("time", time_);
  f.field("startWidth", startWidth_);
  f.field("endWidth", endWidth_);
  f.field("minVertexDistance", minVertexDistance_);
  f.field("emitting", emitting_);
  f.field("crowdFrom", crowdFrom_);
  f.field("crowdTo", crowdTo_);
  f.field("crowdShortest", crowdShortest_);
  std::shared_ptr<Gradient> gradient;
  f.asset("gradient", gradient);
  if (gradient) gradient_ = *gradient;
  f.check("time", time_ >= 0, "must be >= 0");
  f.check("startWidth", startWidth_ >= 0, "must be >= 0");
  f.check("endWidth", endWidth_ >= 0, "must be >= 0");
  f.check("minVertexDistance", minVertexDistance_ >= 0, "must be >= 0");
  f.check("crowdFrom", crowdFrom_ >= 0, "must be >= 0 (0: never shortened)");
  f.check("crowdTo", crowdFrom_ == 0 || crowdTo_ > crowdFrom_, "must be greater than crowdFrom");
  f.check("crowdShortest", crowdShortest_ > 0 && crowdShortest_ <= 1, "must be greater than 0 and at most 1");
}

}  // namespace engine
