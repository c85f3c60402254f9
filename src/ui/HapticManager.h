#pragma once
// The one way the game asks for haptic feedback: honours the player's haptics switch and spaces
// light taps at least 0.1 s of game time apart (many balls may hit the bar in one frame).
#include "engine/core/Component.h"
#include "ui/HapticForce.h"

class HapticManager : public engine::Component {
 public:
  static void Haptic(HapticForce force);
};
