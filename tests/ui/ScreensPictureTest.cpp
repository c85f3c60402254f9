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
  // The offset is 113 * 40 = 4520 down. The half second that follows is stepped before the picture
  // is taken.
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
  // An ASSERT, so a search that has already ended stops the test before a picture of the wrong
  // moment is taken.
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
  // The needle swings to both sides of zero, so only its distance from the centre counts: -0.5
  // passes, 0.1 fails.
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
  // Stepped a frame at a time to stop on the frame the bubble appears. The cap of 300 frames turns
  // a bubble that never comes into a failure at the next line instead of an endless loop.
  for (int i = 0; i < 300 && !gm.bubbleGameobject; ++i) w.world().stepFrames(1);
  ASSERT_TRUE(gm.bubbleGameobject);
  w.world().stepSeconds(2.2);
  ASSERT_TRUE(gm.bubbleGameobject);
  // Only x is left where the bubble has drifted. Fixing y and z puts the bubble over a known part
  // of the arena, which the colour check below relies on.
  gm.bubbleGameobject->node().setPosition({gm.bubbleGameobject->node().position().x, 1.5f, -2});
  GamePicture picture(w);
  picture.take("bubble");
  // The body's fill, a little off centre (the label sits in the middle).
  const engine::Vec3 p = gm.bubbleGameobject->node().position() + engine::Vec3(0.4f, -0.1f, 0);
  // With the bubble at (x, 1.5, -2) the sample is taken at (x + 0.4, 1.4, -2).
  const engine::Color c = picture.at(p);
  EXPECT_GT(c.b, c.r + 0.3f) << "the bubble's blue over the red half";
}

// Frames of each screen's entrance (0.12 s apart) and exit (0.08 s apart): docs/screen-exits.png is
//   montage exit-{settings,lose,win,hint}-{0,1,2,3}.png -tile 4x4 -geometry 200x356+3+3 screen-exits.png
TEST(ScreensPicture, EachScreenLeavesThroughItsHideRecords) {
  // One world carries all four screens in turn, so each part starts from the state the one before
  // left, and the waits between them matter.
  GameWorld w({}, [](FakePublisherSdk& sdk) { sdk.rewardedAvailable = true; });
  w.world().stepSeconds(1);
  GamePicture picture(w);
  // Call this straight after whatever closes the screen: its first picture is time zero of the
  // exit. Pictures fall at 0, 0.08, 0.16 and 0.24 s; the screen must still be active at the first
  // three, and gone at 0.24 + 0.2 = 0.44 s.
  auto exitFrames = [&](const std::string& name, engine::Node& screen) {
    for (int i = 0; i < 4; ++i) {
      picture.take("exit-" + name + "-" + std::to_string(i));
      if (i < 3) {
        EXPECT_TRUE(screen.activeSelf()) << name << " frame " << i;
        w.world().stepSeconds(0.08);
      }
    }
    w.world().stepSeconds(0.2);
    EXPECT_FALSE(screen.activeSelf()) << name;
  };
  // Pictures fall at 0, 0.12, 0.24 and 0.36 s, and the last step leaves the clock at 0.48 s, from
  // which the waits after each call go on.
  auto entranceFrames = [&](const std::string& name) {
    for (int i = 0; i < 4; ++i) {
      picture.take("enter-" + name + "-" + std::to_string(i));
      w.world().stepSeconds(0.12);
    }
  };
  w.tapNode("/Canvas/MainMenu/SettingButton");
  entranceFrames("settings");
  w.world().stepSeconds(0.2);
  w.tapNode("/Canvas/SettingMenu/Panel/CloseSetting");
  exitFrames("settings", *w.menu().settingMenu);

  w.tapEmpty();
  w.world().stepSeconds(0.6);
  w.game().levelManager->MoveCentralBar(-100);
  entranceFrames("lose");
  w.world().stepSeconds(0.8);
  w.tapNode("/Canvas/LoseMenu/RestartButton");
  exitFrames("lose", *w.menu().loseMenu);

  w.tapEmpty();
  w.world().stepSeconds(0.6);
  w.game().levelManager->MoveCentralBar(100);
  w.game().levelManager->MoveCentralBar(1);
  // The win screen opens some time after the bar has moved, so frames are stepped singly to begin
  // the entrance pictures on its first active frame.
  for (int i = 0; i < 600 && !w.menu().winMenu->activeSelf(); ++i) w.world().stepFrames(1);
  entranceFrames("win");
  w.world().stepSeconds(0.6);
  ASSERT_TRUE(w.menu().winMenu->activeSelf());
  w.menu().OpenMainMenu();
  exitFrames("win", *w.menu().winMenu);

  w.world().stepSeconds(1);
  w.tapEmpty();
  w.world().stepSeconds(1);
  w.world().press({540, 700});  // the first aim takes the hint away
  // One frame lets the press take effect before the first exit picture. The pointer stays down
  // until all of them are taken.
  w.world().stepFrames(1);
  exitFrames("hint", *w.menu().tuto);
  w.world().release();
}

TEST(ScreensPicture, TheFlagListFoldsAwayOnAChoice) {
  GameWorld w({}, [](FakePublisherSdk& sdk) { sdk.cohort = "03"; });
  w.world().stepSeconds(1);
  GamePicture picture(w);
  w.tapNode("/Canvas/MainMenu/NamePicker/FlagButton");
  for (int i = 0; i < 3; ++i) {
    picture.take("flag-list-opening-" + std::to_string(i));
    w.world().stepSeconds(0.08);
  }
  w.world().stepSeconds(0.3);
  w.tapNode("/Canvas/MainMenu/NamePicker/FlagScroll/Viewport/Content/FlagRow");
  // The list is fetched after the row is tapped and must outlive its own folding: it stays active
  // at 0, 0.06 and 0.12 s and is inactive by 0.18 + 0.2 = 0.38 s.
  engine::Node& list = w.menu().flagScroll->node();
  for (int i = 0; i < 3; ++i) {
    picture.take("flag-list-folding-" + std::to_string(i));
    EXPECT_TRUE(list.activeSelf()) << i;
    w.world().stepSeconds(0.06);
  }
  w.world().stepSeconds(0.2);
  EXPECT_FALSE(list.activeSelf());
}

}  // namespace
