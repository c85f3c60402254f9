#pragma once
// The reward a rewarded video is watched for.
#include <string>

enum class RewardedType : int { AddBall = 0, MultiplyGain = 1, Revive = 2, Freeze = 3, Continuous = 4, MassiveMultiplier = 5 };

// The member's name, as the publisher SDK is told it ("AddBall").
const char* rewardedTypeName(RewardedType type);
