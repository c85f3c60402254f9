/*
 * Checks that impacts played through a scene's haptics come back from the test world's recorder in
 * call order, and that the controller version maps stronger impacts to stronger, longer rumbles.
 * The recorder test plays through one accessor and reads through another, so both must lead to the
 * same recorder. The controller tests need no scene; the last one runs against whatever hardware
 * SDL reports.
 */
#include <gtest/gtest.h>

#include "engine/haptics/ControllerHaptics.h"
#include "engine/haptics/RecordingHaptics.h"
#include "support/TestWorld.h"

namespace {

using engine::HapticStrength;

TEST(RecordingHaptics, RecordsTheScenesImpactsInOrder) {
  support::TestWorld world;
  engine::Haptics& haptics = world.scene().haptics();
  haptics.impact(HapticStrength::Light);
  haptics.impact(HapticStrength::Heavy);
  haptics.impact(HapticStrength::Light);
  const std::vector<HapticStrength> expected{HapticStrength::Light, HapticStrength::Heavy, HapticStrength::Light};
  EXPECT_EQ(world.haptics().impacts(), expected);
  EXPECT_EQ(world.haptics().count(HapticStrength::Light), 2);
  EXPECT_EQ(world.haptics().count(HapticStrength::Medium), 0);
  world.haptics().clear();
  EXPECT_TRUE(world.haptics().impacts().empty());
}

TEST(ControllerHaptics, StrongerImpactsRumbleHarderAndLonger) {
  const auto light = engine::ControllerHaptics::rumbleFor(HapticStrength::Light);
  const auto medium = engine::ControllerHaptics::rumbleFor(HapticStrength::Medium);
  const auto heavy = engine::ControllerHaptics::rumbleFor(HapticStrength::Heavy);
  // Only the ordering is pinned, so the rumble numbers can be retuned as long as Light < Medium <
  // Heavy holds.
  EXPECT_GT(light.low, 0);
  EXPECT_LT(light.low, medium.low);
  EXPECT_LT(medium.low, heavy.low);
  EXPECT_LT(light.high, medium.high);
  EXPECT_LT(medium.high, heavy.high);
  EXPECT_LT(light.milliseconds, medium.milliseconds);
  EXPECT_LT(medium.milliseconds, heavy.milliseconds);
}

// Test machines usually have no controller: then impacts are dropped quietly.
TEST(ControllerHaptics, RumblesTheControllerThereIsOrNothing) {
  engine::ControllerHaptics haptics;
  for (auto s : {HapticStrength::Light, HapticStrength::Medium, HapticStrength::Heavy}) haptics.impact(s);
  bool anyController = false;
  // A negative count, SDL's error result, skips the loop and leaves the expected answer false.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) anyController = anyController || SDL_IsGameController(i);
  EXPECT_EQ(haptics.hasController(), anyController);
}

}  // namespace
