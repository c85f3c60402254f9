#pragma once
// Whether two colours read back from a picture are the same up to rounding (alpha ignored).
#include <cmath>

#include "engine/core/Color.h"

namespace support {

inline bool nearColor(engine::Color a, engine::Color b) {
  auto close = [](float x, float y) { return std::abs(x - y) < 3.0f / 255; };
  return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
}

}  // namespace support
