#pragma once
// Easing curves for tweens. A curve maps the linear progress t of one play (0 at its start, 1 at
// its end) to the eased progress; every curve gives 0 at t = 0 and 1 at t = 1, in between some
// overshoot (elastic, back) or leave and return (flash).
//
// The selector values are stable because game data stores them as plain integers:
//   0        Unset: our default curve, which is out-quad.
//   1        Linear.
//   2..31    ten families, each as in, out and in-out, in this order: sine, quad, cubic, quart,
//            quint, expo, circ, elastic, back, bounce (2 InSine, 3 OutSine, 4 InOutSine, 5 InQuad,
//            ..., 29 InBounce, 30 OutBounce, 31 InOutBounce). "Out" is the mirror image of "in":
//            out(t) = 1 - in(1 - t); "in-out" plays "in" over the first half and "out" over the
//            second.
//   32..35   the flash family, for blinking: the value jumps between the start and the end.
//            Flash is a triangle wave of five half-swings (start, end, start, end, start, end),
//            so the end value is reached at t = 0.2, 0.6 and 1 and the start again at 0.4 and 0.8.
//            InFlash scales those swings by t: the blinks grow from nothing to full strength.
//            OutFlash is its mirror image, 1 - InFlash(1 - t): full blinks whose dips toward the
//            start fade out as the end is reached. InOutFlash plays InFlash over the first half
//            and OutFlash over the second.
#include <string_view>

namespace engine {

enum class Ease : int {
  Unset = 0,
  Linear = 1,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
  Flash, InFlash, OutFlash, InOutFlash,
};

// Number of selector values (0..kEaseCount-1).
inline constexpr int kEaseCount = 36;

// Eased progress of `ease` at linear progress t in [0, 1].
float evaluateEase(Ease ease, float t);

// The ease for a stored selector value; throws std::out_of_range naming the value when it is not
// one of 0..35.
Ease easeFromIndex(int index);

// Readable name ("OutQuad"), for messages and test names.
std::string_view easeName(Ease ease);

}  // namespace engine
