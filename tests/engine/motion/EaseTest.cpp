/*
 * Checks easing curves, which map progress from 0 to 1 onto a share of the change. The
 * compile-time checks pin the selector numbers, and the tests cover the end points, chosen values,
 * the symmetry between the in, out and in-out forms, and bad selectors. The symmetry test computes
 * selectors by arithmetic, so it depends on the order that the compile-time checks guard.
 */
#include "engine/motion/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

using engine::Ease;
using engine::evaluateEase;

// Game data stores selectors as integers: the order is part of the format.
static_assert(static_cast<int>(Ease::Linear) == 1);
// Families take three numbers each, in the order in, out, in-out: InSine is 2, InQuad 5, and
// InElastic 2 + 7 x 3 = 23.
static_assert(static_cast<int>(Ease::InSine) == 2);
static_assert(static_cast<int>(Ease::InQuad) == 5);
static_assert(static_cast<int>(Ease::InElastic) == 23);
static_assert(static_cast<int>(Ease::InBounce) == 29);
static_assert(static_cast<int>(Ease::InOutBounce) == 31);
static_assert(static_cast<int>(Ease::Flash) == 32);
static_assert(static_cast<int>(Ease::InOutFlash) == 35);

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (int i = 0; i < engine::kEaseCount; ++i) {
    const Ease ease = engine::easeFromIndex(i);
    SCOPED_TRACE(std::string(engine::easeName(ease)));
    EXPECT_NEAR(evaluateEase(ease, 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(evaluateEase(ease, 1.0f), 1.0f, 1e-6f);
  }
}

TEST(Ease, KnownValuesAlongTheCurves) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  const float pi = std::numbers::pi_v<float>;
  // Expected values follow from the formulas. In-circ at 0.6 is 1 - sqrt(1 - 0.36) = 0.2, and
  // in-expo at 0.5 is 2 to the power -5, or 1/32.
  const Case cases[] = {
      {Ease::Unset, 0.5f, 0.75f},  // our default is out-quad
      {Ease::Unset, 0.2f, 0.36f},
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InSine, 0.5f, 1 - std::cos(pi / 4)},
      {Ease::OutSine, 0.5f, std::sin(pi / 4)},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::InExpo, 0.5f, 1.0f / 32},
      {Ease::OutExpo, 0.5f, 1 - 1.0f / 32},
      {Ease::InCirc, 0.6f, 0.2f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::InBack, 0.5f, -0.0876975f},  // pulls back below the start
      {Ease::OutBack, 0.5f, 1.0876975f},  // overshoots the end
      // Flash: a triangle wave reaching the end at 0.2, 0.6 and 1, the start at 0.4 and 0.8.
      {Ease::Flash, 0.1f, 0.5f},
      {Ease::Flash, 0.2f, 1.0f},
      {Ease::Flash, 0.4f, 0.0f},
      {Ease::Flash, 0.6f, 1.0f},
      {Ease::Flash, 0.8f, 0.0f},
      // In-flash: blinks growing with t.
      {Ease::InFlash, 0.2f, 0.2f},
      {Ease::InFlash, 0.4f, 0.0f},
      {Ease::InFlash, 0.6f, 0.6f},
      // Out-flash: full blinks whose dips fade toward the end.
      {Ease::OutFlash, 0.2f, 1.0f},
      {Ease::OutFlash, 0.4f, 0.4f},
      {Ease::OutFlash, 0.8f, 0.8f},
      {Ease::InOutFlash, 0.5f, 0.5f},
      {Ease::InOutFlash, 0.3f, 0.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(engine::easeName(c.ease)) + " at " + std::to_string(c.t));
    EXPECT_NEAR(evaluateEase(c.ease, c.t), c.expected, 1e-5f);
  }
}

TEST(Ease, OutMirrorsInAndInOutJoinsThemAtTheMiddle) {
  std::vector<int> ins;
  // Steps of three visit the in form of ten families. The next step would land on Flash at 32,
  // which has no such trio of its own, so InFlash is added separately.
  for (int in = static_cast<int>(Ease::InSine); in <= static_cast<int>(Ease::InBounce); in += 3) ins.push_back(in);
  ins.push_back(static_cast<int>(Ease::InFlash));
  for (int in : ins) {
    const Ease inEase = static_cast<Ease>(in), outEase = static_cast<Ease>(in + 1),
               inOutEase = static_cast<Ease>(in + 2);
    SCOPED_TRACE(std::string(engine::easeName(inEase)));
    for (float t : {0.1f, 0.37f, 0.5f, 0.81f}) {
      // For quad at t = 0.1, the out curve gives 1 - 0.9 x 0.9 = 0.19.
      EXPECT_NEAR(evaluateEase(outEase, t), 1 - evaluateEase(inEase, 1 - t), 1e-5f);
      // The first half is the in curve at double speed and half height, the second half the out
      // curve. For quad, 0.37 gives 0.74 x 0.74 / 2 = 0.2738.
      const float expectedInOut =
          t < 0.5f ? evaluateEase(inEase, 2 * t) / 2 : 0.5f + evaluateEase(outEase, 2 * t - 1) / 2;
      EXPECT_NEAR(evaluateEase(inOutEase, t), expectedInOut, 1e-5f);
    }
  }
}

TEST(Ease, BadSelectorIsRejectedWithItsValue) {
  // 35 is the last selector, so 36 is the first value past the end.
  for (int bad : {-1, 36, 37}) {
    try {
      engine::easeFromIndex(bad);
      FAIL() << "accepted " << bad;
    } catch (const std::out_of_range& e) {
      // The message must contain the rejected number, so that bad game data can be traced.
      EXPECT_NE(std::string(e.what()).find(std::to_string(bad)), std::string::npos) << e.what();
    }
  }
}
