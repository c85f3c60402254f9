/*
 * Turns a reward into fixed text; the switch has no default, so a value outside the enum falls
 * through to "Unknown".
 */
#include "monetisation/RewardedType.h"

const char* rewardedTypeName(RewardedType type) {
  switch (type) {
    case RewardedType::AddBall: return "AddBall";
    case RewardedType::MultiplyGain: return "MultiplyGain";
    case RewardedType::Revive: return "Revive";
    case RewardedType::Freeze: return "Freeze";
    case RewardedType::Continuous: return "Continuous";
    case RewardedType::MassiveMultiplier: return "MassiveMultiplier";
  }
  return "Unknown";
}
