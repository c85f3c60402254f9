#pragma once
// Haptics for tests: remembers every impact asked for, in order.
#include <vector>

#include "engine/core/Haptics.h"

namespace engine {

class RecordingHaptics : public Haptics {
 public:
  void impact(HapticStrength strength) override { impacts_.push_back(strength); }

  const std::vector<HapticStrength>& impacts() const { return impacts_; }
  int count(HapticStrength strength) const {
    int n = 0;
    for (HapticStrength s : impacts_) n += s == strength;
    return n;
  }
  void clear() { impacts_.clear(); }

 private:
  std::vector<HapticStrength> impacts_;
};

}  // namespace engine
