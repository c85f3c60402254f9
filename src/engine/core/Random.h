#pragma once
// The game's source of randomness: a seedable Mersenne Twister. The whole game draws from
// Random::shared() so that one seed reproduces a run; tests make their own instances.
// Draws are computed from the raw 32-bit outputs by our own code (no standard distributions),
// so a seed gives the same numbers with every compiler and library.
// Main thread only.
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  Random();  // seeded from the system's entropy source
  explicit Random(std::uint32_t seed);

  static Random& shared();

  void seed(std::uint32_t seed);

  // A float in [min, max], BOTH ends included: an integer k is drawn uniformly from
  // [0, 2^24] and the result is min + (max - min) * k / 2^24, so min and max themselves each
  // come up with probability 1 / (2^24 + 1). min > max is allowed (the result lies between them).
  float range(float min, float max);

  // An int in [min, max): the top is EXCLUDED. min == max returns min. With max < min the
  // result lies in (max, min]: max is still the end never returned.
  int range(int min, int max);

  // A float in [0, 1], both ends included.
  float value();

 private:
  // Uniform in [0, bound) for bound >= 1, without modulo bias.
  std::uint32_t below(std::uint64_t bound);

  std::mt19937 engine_;
};

}  // namespace engine
