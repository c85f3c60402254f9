#pragma once
// Haptics for a machine that has none: every impact is dropped.
#include "engine/core/Haptics.h"

namespace engine {

class NoHaptics : public Haptics {
 public:
  void impact(HapticStrength) override {}
};

}  // namespace engine
