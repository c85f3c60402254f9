/*
 * Holds colour keys sorted by position and blends linearly between the two around t; outside the
 * keys the nearest end colour holds.
 */
#include "engine/render/Gradient.h"

#include <algorithm>

namespace engine {

Gradient::Gradient(std::vector<Key> keys) : keys_(std::move(keys)) {
  // evaluate reads front() and back() unchecked, so there must be at least one key.
  if (keys_.empty()) keys_.push_back({0, Color{}});
  std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.t < b.t; });
}

Color Gradient::evaluate(float t) const {
  if (t <= keys_.front().t) return keys_.front().color;
  if (t >= keys_.back().t) return keys_.back().color;
  // The first key past t. With keys at 0 and 0.5, t = 0.2 gives u = 0.4.
  auto hi = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const Key& k) { return v < k.t; });
  auto lo = hi - 1;
  const float span = hi->t - lo->t;
  const float u = span > 0 ? (t - lo->t) / span : 0.0f;
  const Color a = lo->color, b = hi->color;
  return {a.r + (b.r - a.r) * u, a.g + (b.g - a.g) * u, a.b + (b.b - a.b) * u, a.a + (b.a - a.a) * u};
}

}  // namespace engine
