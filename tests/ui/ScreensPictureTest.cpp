// Pictures of the adaptive opponent's screens, the win screen and the bubble, drawn offscreen as
// in screenshots. Run with TUGSHOT_PICTURES=DIR to keep them (docs/ holds the shipped ones).
#include <gtest/gtest.h>

#include "arena/LevelManager.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/ScrollView.h"
#include "game/GameManager.h"
#include "shooters/Player.h"
#include "support/GamePicture.h"
#include "support/GameWorld.h"
#include "ui/BubbleRV.h"
#include "ui/MenuManager.h"
#include "ui/MiniGameManager.h"

namespace {

using support::FakePublisherSdk;
using support::GamePicture;
using support::GameWorld;

TEST(ScreensPicture, TheFlagListShowsItsFlags) {
  GameWorld w({}, [](FakePublisherSdk& sdk) { sdk.cohort = "03"; });
  w.world().stepSeconds(1);
  w.tapNode("/Canvas/MainMenu/NamePicker/FlagButton");
  w.menu().flagScroll->scrollBy({0, 113 * 40});  // down the list a little
  w.world().stepSeconds(0.5);
  ASSERT_TRUE(w.menu().flagScroll->node().activeInHierarchy());
  GamePicture picture(w);
  picture.take("flag-list");
}

TEST(ScreensPicture, MatchmakingFlicksThroughOpponents) {
  GameWorld w({}, [](FakePublisherSdk& sdk) { sdk.cohort = "03"; }, 3);
  w.world().stepSeconds(1);
  w.tapEmpty();
  w.world().stepSeconds(0.9);
  ASSERT_FALSE(w.game().gameOn) << "still searching";
  GamePicture picture(w);
  picture.take("matchmaking");
}

TEST(ScreensPicture, TheWinScreenSwingsItsNeedle) {
  GameWorld w({}, [](FakePublisherSdk& sdk) { sdk.rewardedAvailable = true; });
  w.tapEmpty();
  w.world().stepSeconds(0.6);
  w.game().levelManager->MoveCentralBar(100);
  w.game().levelManager->MoveCentralBar(1);
  w.world().stepSeconds(1.5);
  ASSERT_TRUE(w.menu().winMenu->activeSelf());
  ASSERT_GT(std::abs(w.menu().actualMiniGame->needle()), 0.2f) << "caught mid-swing";
  GamePicture picture(w);
  picture.take("win-needle");
}

TEST(ScreensPicture, TheBubbleFloatsOverTheMatch) {
  // With a video ready, as the bubble shows greyed without one.
  GameWorld w({}, [](FakePublisherSdk& sdk) { sdk.rewardedAvailable = true; });
  GameManager& gm = w.game();
  gm.packRV = true;
  gm.middleGameTime = 1;
  w.tapEmpty();
  w.world().stepSeconds(0.6);
  w.world().press({540, 700});  // a volley up the middle
  w.world().release();
  for (int i = 0; i < 300 && !gm.bubbleGameobject; ++i) w.world().stepFrames(1);
  ASSERT_TRUE(gm.bubbleGameobject);
  w.world().stepSeconds(2.2);
  ASSERT_TRUE(gm.bubbleGameobject);
  gm.bubbleGameobject->node().setPosition({gm.bubbleGameobject->node().position().x, 1.5f, -2});
  GamePicture picture(w);
  picture.take("bubble");
  // The body's fill, a little off centre (the label sits in the middle).
  const engine::Vec3 p = gm.bubbleGameobject->node().position() + engine::Vec3(0.4f, -0.1f, 0);
  const engine::Color c = picture.at(p);
  EXPECT_GT(c.b, c.r + 0.3f) << "the bubble's blue over the red half";
}

}  // namespace
