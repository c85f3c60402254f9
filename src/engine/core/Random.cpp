#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr std::uint32_t floatSteps = 1u << 24;  // a float's mantissa holds every k / 2^24 exactly
}

Random::Random() : engine_(std::random_device{}()) {}

Random::Random(std::uint32_t seed) : engine_(seed) {}

Random& Random::shared() {
  static Random instance;
  return instance;
}

void Random::seed(std::uint32_t seed) { engine_.seed(seed); }

std::uint32_t Random::below(std::uint64_t bound) {
  // Accept only draws under the largest multiple of bound that fits in 2^32, then reduce.
  constexpr std::uint64_t span = std::uint64_t{1} << 32;
  const std::uint64_t limit = span - span % bound;
  std::uint64_t draw;
  do draw = engine_();
  while (draw >= limit);
  return static_cast<std::uint32_t>(draw % bound);
}

float Random::range(float min, float max) {
  const std::uint32_t k = below(std::uint64_t{floatSteps} + 1);
  if (k == floatSteps) return max;
  const float t = static_cast<float>(k) / static_cast<float>(floatSteps);
  // lerp stays finite for ends of opposite sign near the float limits; the clamp keeps rounding
  // from stepping outside the range.
  return std::clamp(std::lerp(min, max, t), std::min(min, max), std::max(min, max));
}

int Random::range(int min, int max) {
  if (min == max) return min;
  if (min < max) {
    const auto width = static_cast<std::uint64_t>(std::int64_t{max} - min);
    return static_cast<int>(min + static_cast<std::int64_t>(below(width)));
  }
  const auto width = static_cast<std::uint64_t>(std::int64_t{min} - max);
  return static_cast<int>(max + 1 + static_cast<std::int64_t>(below(width)));
}

float Random::value() { return range(0.0f, 1.0f); }

}  // namespace engine
