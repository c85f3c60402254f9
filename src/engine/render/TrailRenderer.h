#pragma once
// A fading ribbon behind a moving node: it records the node's world positions of the last
// `time` seconds (scaled game time) and draws them as a strip facing the camera, its width going
// from startWidth at the node to endWidth at the tail, coloured along a gradient (0 at the node).
// In a crowd (more trails holding points in a frame than crowdFrom) a trail draws only its
// newest seconds, down to crowdShortest of `time` at crowdTo trails and beyond, so a packed
// arena reads clearly and costs less to draw; what is recorded is the same either way. Nothing is
// recorded in a scene that is not drawn (Scene::drawn).
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/FifoBuffer.h"
#include "engine/render/Gradient.h"
#include "engine/render/WorldRenderer.h"

namespace engine {

class TrailRenderer : public WorldRenderer {
 public:
  float time() const { return time_; }
  void setTime(float seconds) {
    prune(prunedAt_);  // what the old length has dropped stays dropped
    time_ = seconds;
  }
  float startWidth() const { return startWidth_; }
  float endWidth() const { return endWidth_; }
  void setWidths(float start, float end) {
    startWidth_ = start;
    endWidth_ = end;
  }
  const Gradient& colorGradient() const { return gradient_; }
  void setColorGradient(Gradient g) { gradient_ = std::move(g); }
  // A new point is recorded only once the node has moved this far from the last one.
  void setMinVertexDistance(float d) { minVertexDistance_ = d; }
  float minVertexDistance() const { return minVertexDistance_; }
  // Crowd shortening; crowdFrom 0 turns it off.
  void setCrowd(int from, int to, float shortest) {
    crowdFrom_ = from;
    crowdTo_ = to;
    crowdShortest_ = shortest;
  }
  // The seconds of trail drawn now: `time`, or less in a crowd.
  float drawnTime() const;
  // Trails of this scene that hold points in its current frame (counted as they update).
  static int liveCount(Scene& scene);
  bool emitting() const { return emitting_; }
  void setEmitting(bool on) { emitting_ = on; }
  // Forgets the recorded points (after the node was placed somewhere new).
  void clear() { points_.clear(); }
  // The points recorded in the last `time` seconds.
  int pointCount() const;

  void describe(Fields& f) override;
  void onEnable() override { clear(); }
  void lateUpdate() override;
  void render(Painter& painter, const Camera::Projection& view) override;

 private:
  struct Sample {
    Vec3 position;
    double time;
  };
  // A point of the drawn strip, in painter pixels.
  struct Screen {
    Vec2 at;
    float halfWidth;
    Color color;
  };
  // Drops the points older than `time` at `now`.
  void prune(double now);
  // True when pruning at `now` would leave no point.
  bool expired(double now) const { return points_.empty() || now - newest_.time > time_; }
  static void simplify(std::vector<Screen>& strip);
  // The live trails of one scene's frame; only one scene draws trails at a time.
  struct Tally {
    const Scene* scene = nullptr;
    std::uint64_t frame = 0;
    int live = 0;
  };
  static Tally tally_;

  // What every frame reads first, together. Each frame drops the points gone out of `time` as
  // of its clock only in name (prunedAt_): they are taken out when the trail is drawn, or when
  // the list needs their room, so a frame reads no more of the list than its newest point,
  // kept here.
  bool emitting_ = true;
  float time_ = 0.3f;
  float minVertexDistance_ = 0.02f;
  double prunedAt_ = -std::numeric_limits<double>::infinity();
  Sample newest_{};
  FifoBuffer<Sample> points_;  // oldest first; its storage is kept through clear() and reuse
  float startWidth_ = 0.2f, endWidth_ = 0.0f;
  int crowdFrom_ = 0, crowdTo_ = 0;
  float crowdShortest_ = 1.0f;
  Gradient gradient_{Color{}, Color{1, 1, 1, 0}};
  // Kept between frames so drawing allocates nothing.
  std::vector<Screen> strip_;
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace engine
