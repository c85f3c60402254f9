#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "support/GameWorld.h"

namespace {

using support::GameWorld;

// The consent sheet is set larger on a wide screen, and turning the screen back gives it its own
// size again: a scale left behind would push the sheet's buttons off a phone's screen.
TEST(LandscapeLayout, TheConsentSheetGrowsOnAWideScreenAndTakesItsSizeBackOnATallOne) {
  GameWorld w;
  engine::Node& sheet = w.foregroundNode("/Foreground/ConsentBanner/Sheet");
  w.world().setScreenSize(540, 960);
  w.world().stepFrames(1);
  EXPECT_FLOAT_EQ(sheet.localScale().x, 1.0f);

  w.world().setScreenSize(1280, 720);
  w.world().stepFrames(1);
  EXPECT_FLOAT_EQ(sheet.localScale().x, 1.35f);
  EXPECT_FLOAT_EQ(sheet.localScale().y, 1.35f);

  w.world().setScreenSize(540, 960);
  w.world().stepFrames(1);
  EXPECT_FLOAT_EQ(sheet.localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(sheet.localScale().y, 1.0f);
}

}  // namespace
