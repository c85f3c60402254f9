/*
 * Turns linear progress into eased progress for the tweens. evaluateEase() splits a selector into
 * a curve family and one of three shapes, and easeIn() holds the one formula of each family;
 * easeOut() and easeInOut() are built from it by reflection, so a change to an "in" curve changes
 * all three shapes. The functions keep no state and compute in double, narrowing to float only on
 * return.
 */
#include "engine/motion/Ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

constexpr double kPi = std::numbers::pi;

// The "in" curve of each family; "out" and "in-out" are derived from it.
enum class Family { Sine, Quad, Cubic, Quart, Quint, Expo, Circ, Elastic, Back, Bounce, Flash };

// Four parabolas of the same steepness, each shifted to its own low point. As n equals d * d, the
// first reaches 1 at t = 1/d; the later ones dip to 0.75, 0.9375 and 0.984375 and return to 1 at
// their edges, so the pieces join without a jump.
double outBounce(double t) {
  constexpr double n = 7.5625, d = 2.75;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5 / d;
    return n * t * t + 0.75;
  }
  if (t < 2.5 / d) {
    t -= 2.25 / d;
    return n * t * t + 0.9375;
  }
  t -= 2.625 / d;
  return n * t * t + 0.984375;
}

// Triangle wave of five half-swings: 0 at t = 0, 1 at 0.2, 0 at 0.4, ..., 1 at t = 1.
double flashWave(double t) {
  // At t = 0.3, p is 1.5, k is 1 and f is 0.5; swing 1 is odd and runs back, giving 0.5. At t = 1,
  // k is 5 with f = 0, so the odd branch returns exactly 1.
  const double p = t * 5;
  const double k = std::floor(p);
  const double f = p - k;
  return static_cast<long>(k) % 2 == 0 ? f : 1 - f;
}

double easeIn(Family family, double t) {
  switch (family) {
    case Family::Sine: return 1 - std::cos(t * kPi / 2);
    case Family::Quad: return t * t;
    case Family::Cubic: return t * t * t;
    case Family::Quart: return t * t * t * t;
    case Family::Quint: return t * t * t * t * t;
    // The power alone would give 2^-10, about 0.001, at t = 0, so the start is pinned to 0.
    case Family::Expo: return t <= 0 ? 0 : std::pow(2.0, 10 * t - 10);
    // The max keeps the square root away from a negative argument if t lands slightly above 1.
    case Family::Circ: return 1 - std::sqrt(std::max(0.0, 1 - t * t));
    case Family::Elastic:
      if (t <= 0) return 0;
      if (t >= 1) return 1;
      return -std::pow(2.0, 10 * t - 10) * std::sin((10 * t - 10.75) * (2 * kPi / 3));
    case Family::Back: {
      // c3 - c1 is 1, so the curve still ends at 1. Before that it dips below 0: at t = 0.5 it
      // gives about -0.088.
      constexpr double c1 = 1.70158, c3 = c1 + 1;
      return c3 * t * t * t - c1 * t * t;
    }
    case Family::Bounce: return 1 - outBounce(1 - t);
    case Family::Flash: return t * flashWave(t);
  }
  return t;
}

double easeOut(Family family, double t) { return 1 - easeIn(family, 1 - t); }

double easeInOut(Family family, double t) {
  // Each half runs the "in" curve at double speed and half height. For Quad, t = 0.25 gives 0.125
  // and t = 0.75 gives 0.875; both halves meet at 0.5.
  return t < 0.5 ? easeIn(family, 2 * t) / 2 : 1 - easeIn(family, 2 - 2 * t) / 2;
}

constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Unset",      "Linear",      "InSine",      "OutSine",      "InOutSine",      "InQuad",
    "OutQuad",    "InOutQuad",   "InCubic",     "OutCubic",     "InOutCubic",     "InQuart",
    "OutQuart",   "InOutQuart",  "InQuint",     "OutQuint",     "InOutQuint",     "InExpo",
    "OutExpo",    "InOutExpo",   "InCirc",      "OutCirc",      "InOutCirc",      "InElastic",
    "OutElastic", "InOutElastic", "InBack",     "OutBack",      "InOutBack",      "InBounce",
    "OutBounce",  "InOutBounce", "Flash",       "InFlash",      "OutFlash",       "InOutFlash",
};

}  // namespace

float evaluateEase(Ease ease, float tf) {
  const double t = tf;
  const int index = static_cast<int>(ease);
  if (ease == Ease::Unset) return static_cast<float>(easeOut(Family::Quad, t));
  if (ease == Ease::Linear) return tf;
  if (index >= static_cast<int>(Ease::InSine) && index <= static_cast<int>(Ease::InOutBounce)) {
    // Relies on Family and Ease listing the families in the same order, three selectors each.
    // InOutCubic is 10, so offset is 8: family 2 (Cubic), remainder 2 (in-out).
    const int offset = index - static_cast<int>(Ease::InSine);
    const auto family = static_cast<Family>(offset / 3);
    switch (offset % 3) {
      case 0: return static_cast<float>(easeIn(family, t));
      case 1: return static_cast<float>(easeOut(family, t));
      default: return static_cast<float>(easeInOut(family, t));
    }
  }
  switch (ease) {
    case Ease::Flash: return static_cast<float>(flashWave(t));
    case Ease::InFlash: return static_cast<float>(easeIn(Family::Flash, t));
    case Ease::OutFlash: return static_cast<float>(easeOut(Family::Flash, t));
    case Ease::InOutFlash: return static_cast<float>(easeInOut(Family::Flash, t));
    // A value outside the enumeration falls back to linear instead of throwing.
    default: return tf;
  }
}

Ease easeFromIndex(int index) {
  if (index < 0 || index >= kEaseCount)
    throw std::out_of_range("ease selector " + std::to_string(index) + " is not one of 0..35");
  return static_cast<Ease>(index);
}

// Does not throw for a bad value, unlike easeFromIndex(). kNames must stay in the order of the
// Ease values, as it is indexed by them.
std::string_view easeName(Ease ease) {
  const int index = static_cast<int>(ease);
  return index >= 0 && index < kEaseCount ? kNames[index] : std::string_view("invalid");
}

}  // namespace engine
