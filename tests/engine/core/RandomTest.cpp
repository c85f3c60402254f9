#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <set>
#include <vector>

#include "engine/core/Random.h"

using engine::Random;

namespace {

// Seeds whose first float draw is the lowest step (k = 0) and the highest (k = 2^24), found once
// by search; they show that both ends of a float range are reachable.
constexpr std::uint32_t seedDrawingMin = 21928221;
constexpr std::uint32_t seedDrawingMax = 72572132;

TEST(Random, FloatRangesIncludeBothEndsExactly) {
  struct Case {
    float min, max;
  };
  const Case cases[] = {{0.0f, 1.0f},  {0.1f, 0.3f},        {-3.5f, 7.25f},
                        {5.0f, -2.0f}, {-FLT_MAX, FLT_MAX}, {1e-7f, 1e-7f}};
  for (const Case& c : cases) {
    EXPECT_EQ(Random(seedDrawingMin).range(c.min, c.max), c.min) << c.min << ".." << c.max;
    EXPECT_EQ(Random(seedDrawingMax).range(c.min, c.max), c.max) << c.min << ".." << c.max;
  }
  EXPECT_EQ(Random(seedDrawingMin).value(), 0.0f);
  EXPECT_EQ(Random(seedDrawingMax).value(), 1.0f);
}

TEST(Random, FloatDrawsStayInsideAndSpreadOverTheRange) {
  Random random(7);
  double sum = 0;
  bool low = false, high = false;
  for (int i = 0; i < 20000; ++i) {
    const float x = random.range(2.0f, 4.0f);
    ASSERT_GE(x, 2.0f);
    ASSERT_LE(x, 4.0f);
    const float reversed = random.range(1.0f, -1.0f);
    ASSERT_GE(reversed, -1.0f);
    ASSERT_LE(reversed, 1.0f);
    sum += x;
    low = low || x < 2.01f;
    high = high || x > 3.99f;
  }
  EXPECT_NEAR(sum / 20000, 3.0, 0.03);
  EXPECT_TRUE(low && high);
}

TEST(Random, IntRangesExcludeTheTop) {
  struct Case {
    int min, max;
    std::set<int> outcomes;  // every value that must come up, and nothing else
  };
  const Case cases[] = {
      {0, 1, {0}},        {5, 5, {5}}, {0, 3, {0, 1, 2}}, {-2, 2, {-2, -1, 0, 1}},
      {3, 0, {1, 2, 3}},  // reversed: the max end is still the one never drawn
      {-1, -3, {-2, -1}},
  };
  Random random(11);
  for (const Case& c : cases) {
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) seen.insert(random.range(c.min, c.max));
    EXPECT_EQ(seen, c.outcomes) << c.min << ".." << c.max;
  }
  for (int i = 0; i < 1000; ++i) {  // widest range: no overflow
    const int wide = random.range(INT_MIN, INT_MAX);
    ASSERT_LT(wide, INT_MAX);
    ASSERT_GT(random.range(INT_MAX, INT_MIN), INT_MIN);
  }
}

std::vector<double> draws(Random& random) {
  std::vector<double> out;
  for (int i = 0; i < 50; ++i) {
    out.push_back(random.range(0, 1000));
    out.push_back(random.range(-1.0f, 1.0f));
    out.push_back(random.value());
  }
  return out;
}

TEST(Random, ASeedReproducesTheSequence) {
  Random a(12345), b(12345), c(54321);
  const std::vector<double> first = draws(a);
  EXPECT_EQ(first, draws(b));
  EXPECT_NE(first, draws(c));
  a.seed(12345);  // reseeding starts the sequence again
  EXPECT_EQ(draws(a), first);

  Random::shared().seed(99);
  const std::vector<double> shared = draws(Random::shared());
  Random::shared().seed(99);
  EXPECT_EQ(draws(Random::shared()), shared);
}

}  // namespace
