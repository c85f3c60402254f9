// The win screen's multiplier game in the shipped game scene: the needle's swing, the sector
// under it, the continue button's delay, the screen without a video, and a won match whose
// video multiplies the coins.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "arena/LevelManager.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/PrefAndConst.h"
#include "support/GamePicture.h"
#include "support/GameWorld.h"
#include "ui/MenuManager.h"
#include "ui/MiniGameManager.h"

namespace {

using support::FakePublisherSdk;
using support::GameWorld;

void videos(FakePublisherSdk& sdk) { sdk.rewardedAvailable = true; }
void videosAndSecondLayout(FakePublisherSdk& sdk) {
  sdk.rewardedAvailable = true;
  sdk.cohort = "05";
}

MiniGameManager& mini(GameWorld& w) { return *w.menu().actualMiniGame; }
bool visible(const engine::Ref<engine::Node>& n) { return n->activeInHierarchy(); }
bool continueShown(GameWorld& w) { return mini(w).continueButton->node().activeInHierarchy(); }
const std::string& gain(GameWorld& w) { return mini(w).gainText->text(); }

// A won match with the win screen open.
void winMatch(GameWorld& w) {
  w.tapEmpty();
  w.world().stepSeconds(0.6);
  w.game().levelManager->MoveCentralBar(100);
  w.game().levelManager->MoveCentralBar(1);
  for (int i = 0; i < 300 && !w.menu().winMenu->activeSelf(); ++i) w.world().stepFrames(1);
  ASSERT_TRUE(w.menu().winMenu->activeSelf());
}

TEST(MiniGame, TheCohortChoosesTheLayoutAndOnlyThatOneShows) {
  {
    GameWorld w({}, videos);
    EXPECT_EQ(w.menu().actualMiniGame.get(), w.menu().v1.get());
    EXPECT_TRUE(w.menu().v1->node().activeSelf());
    EXPECT_FALSE(w.menu().v2->node().activeSelf());
  }
  GameWorld w({}, videosAndSecondLayout);
  EXPECT_EQ(w.menu().actualMiniGame.get(), w.menu().v2.get());
  EXPECT_TRUE(w.menu().v2->node().activeSelf());
  EXPECT_FALSE(w.menu().v1->node().activeSelf());
}

TEST(MiniGame, TheNeedleSwingsAsATriangleWaveFromTheMiddle) {
  GameWorld w({}, videos);
  winMatch(w);
  const MenuManager& m = w.menu();
  const float step = 2.0f / m.tweenTimeGame / 60;  // fraction of the amplitude per frame
  float previous = mini(w).needle();
  EXPECT_LT(std::fabs(previous), 3 * step) << "starts from the middle";
  int turns = 0, direction = 0;
  float highest = 0, lowest = 0;
  for (int frame = 0; frame < static_cast<int>(m.tweenTimeGame * 60 * 2.5f); ++frame) {
    w.world().stepFrames(1);
    const float p = mini(w).needle();
    ASSERT_LE(std::fabs(p), 1.0f);
    const int now = p > previous ? 1 : p < previous ? -1 : 0;
    if (direction == 0 && now != 0) {
      EXPECT_EQ(now, 1) << "the first swing goes toward +maxAngle";
    }
    if (now != 0 && direction != 0 && now != direction) ++turns;
    const bool awayFromTheEnds = std::fabs(p) < 1 - 2 * step && std::fabs(previous) < 1 - 2 * step;
    if (awayFromTheEnds && frame > 1) {
      EXPECT_NEAR(std::fabs(p - previous), step, 1e-3f) << "constant speed between the ends";
    }
    if (now != 0) direction = now;
    highest = std::max(highest, p);
    lowest = std::min(lowest, p);
    previous = p;
    float degrees = engine::eulerFromQuat(mini(w).arrowParent->localRotation()).z;
    if (degrees > 180) degrees -= 360;
    ASSERT_NEAR(degrees, p * m.maxAngle, 0.01f) << "the needle turns about the screen normal";
  }
  EXPECT_EQ(turns, 2);
  EXPECT_GT(highest, 1 - step);
  EXPECT_LT(lowest, -1 + step);
}

TEST(MiniGame, TheSectorUnderTheNeedleDecidesTheMultiplier) {
  GameWorld w({}, videos);
  winMatch(w);
  const MenuManager& m = w.menu();
  ASSERT_GE(m.angleLimits.size(), 2u);
  const AngleAndGain& outer = m.angleLimits[0];
  const AngleAndGain& inner = m.angleLimits[1];
  struct Case {
    float p;
    int gain;
    const engine::Text* label;
  };
  const Case cases[] = {
      {0.99f, outer.gain, outer.leftMultiplier.get()},
      {-0.99f, outer.gain, outer.rightMultiplier.get()},
      {outer.angle, inner.gain, inner.leftMultiplier.get()},  // on the threshold: the next sector
      {-outer.angle, inner.gain, inner.rightMultiplier.get()},
      {inner.angle, 5, nullptr},  // on the smallest threshold: the middle
      {0.0f, 5, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.p);
    w.menu().OpenWinMenu();  // resets the labels and stops any pulse
    mini(w).setNeedle(c.p);
    engine::Log::Capture log;
    EXPECT_EQ(mini(w).DetermineMultiplier(), c.gain);
    EXPECT_EQ(log.contains("Not found"), c.label == nullptr);
    w.world().stepSeconds(m.tweenScaleMultiplierTime);
    for (const AngleAndGain& sector : m.angleLimits)
      for (const engine::Text* label : {sector.leftMultiplier.get(), sector.rightMultiplier.get()})
        EXPECT_NEAR(label->node().localScale().x, label == c.label ? m.tweenScaleValue : 1.0f, 0.02f);
  }
}

TEST(MiniGame, TheContinueButtonShowsAfterThreeSecondsOfVisibleWinScreenUnlessTheGameWasPlayed) {
  GameWorld w({}, videos);
  w.world().stepSeconds(4);  // the hidden win screen's countdown does not run
  winMatch(w);
  w.world().stepSeconds(2.9);
  EXPECT_FALSE(continueShown(w));
  w.world().stepSeconds(0.2);
  EXPECT_TRUE(continueShown(w));
  w.tapNode("/Canvas/WinMenu/MiniGameV1/ContinueParent/ContinueButton");
  EXPECT_TRUE(w.menu().mainMenu->activeSelf());
  EXPECT_EQ(w.sdk().count("ShowInterstitial"), 1);
  EXPECT_EQ(w.sdk().count("ShowRewardedVideo"), 0);

  winMatch(w);
  EXPECT_FALSE(continueShown(w)) << "hidden again on the next win";
  w.world().stepSeconds(1);
  w.sdk().holdCompletions = true;
  w.tapNode("/Canvas/WinMenu/MiniGameV1/MiniGameButtonParent/MiniGameButton");
  EXPECT_EQ(w.sdk().count("ShowRewardedVideo"), 1);
  EXPECT_TRUE(visible(mini(w).afterMiniGameButtonParent));
  EXPECT_FALSE(visible(mini(w).miniGameButtonParent));
  const float stopped = mini(w).needle();
  w.world().stepSeconds(5);
  EXPECT_FALSE(continueShown(w)) << "pressed at 1 s: never shown on this screen";
  EXPECT_EQ(mini(w).needle(), stopped) << "the needle stays where it was stopped";

  // Pressed after the decline showed: the decline goes, as there is nothing left to decline.
  w.sdk().holdCompletions = false;
  w.tapNode("/Canvas/WinMenu/MiniGameV1/AfterParent/AfterButton");
  winMatch(w);
  w.world().stepSeconds(3.5);
  ASSERT_TRUE(continueShown(w));
  w.tapNode("/Canvas/WinMenu/MiniGameV1/MiniGameButtonParent/MiniGameButton");
  EXPECT_FALSE(continueShown(w));
}

TEST(MiniGame, WithoutAVideoOnlyTheExitShowsAndTheGainStaysAsWon) {
  GameWorld w;
  winMatch(w);
  MiniGameManager& g = mini(w);
  EXPECT_FALSE(visible(g.barParent));
  EXPECT_FALSE(visible(g.arrowParent));
  EXPECT_FALSE(visible(g.miniGameButtonParent));
  EXPECT_TRUE(visible(g.afterMiniGameButtonParent));
  EXPECT_EQ(gain(w), std::to_string(w.pref().winGains));
  w.world().stepSeconds(10);
  EXPECT_FALSE(continueShown(w));
}

TEST(MiniGame, AWonMatchWhoseVideoIsWatchedCreditsTheMultipliedGainAndCountsUp) {
  GameWorld w({}, videos);
  const int winGains = w.pref().winGains;
  winMatch(w);
  const int afterWin = w.game().monay;
  EXPECT_EQ(gain(w), std::to_string(winGains));
  // Stop the needle in the outer left sector.
  for (int i = 0; i < 240 && mini(w).needle() < 0.9f; ++i) w.world().stepFrames(1);
  ASSERT_GE(mini(w).needle(), 0.9f);
  const int expected = w.menu().angleLimits[0].gain;
  w.tapNode("/Canvas/WinMenu/MiniGameV1/MiniGameButtonParent/MiniGameButton");
  EXPECT_EQ(w.sdk().callsNamed("ShowRewardedVideo").back().args.back(), "MultiplyGain");
  EXPECT_EQ(mini(w).multiplier(), expected);
  EXPECT_EQ(w.game().monay, afterWin + winGains * (expected - 1)) << "credited at once";
  EXPECT_EQ(w.store().getInt("Monay", -1), w.game().monay);
  EXPECT_TRUE(w.menu().coinFx->activeSelf());
  w.world().stepSeconds(w.menu().tweenGainText / 2);
  const int halfway = std::stoi(gain(w));
  EXPECT_GT(halfway, winGains);
  EXPECT_LT(halfway, winGains * expected);
  w.world().stepSeconds(w.menu().tweenGainText);
  EXPECT_EQ(gain(w), std::to_string(winGains * expected));
  w.tapNode("/Canvas/WinMenu/MiniGameV1/AfterParent/AfterButton");
  EXPECT_TRUE(w.menu().mainMenu->activeSelf());
  EXPECT_EQ(w.game().monay, afterWin + winGains * (expected - 1));
}

// The cohort's buttons grow in once the dim and the title are under way; the other layout stays
// hidden.
TEST(MiniGame, TheButtonsGrowInAfterTheWinScreenOpens) {
  GameWorld w({}, videos);
  winMatch(w);
  EXPECT_LT(mini(w).node().localScale().x, 0.1f) << "not ahead of the dim and the title";
  w.world().stepSeconds(MenuManager::kWinButtonsDelay + MenuManager::kWinButtonsPopSeconds + 0.05);
  EXPECT_NEAR(mini(w).node().localScale().x, 1, 1e-3);
  EXPECT_FALSE(w.menu().v2->node().activeSelf());
}

TEST(MiniGame, AFailedVideoCreditsNothingAndLeavesTheAfterButton) {
  GameWorld w({}, [](FakePublisherSdk& sdk) {
    sdk.rewardedAvailable = true;
    sdk.rewardedResult = false;
  });
  winMatch(w);
  w.world().stepSeconds(MenuManager::kWinButtonsDelay + MenuManager::kWinButtonsPopSeconds);  // its buttons in
  const int afterWin = w.game().monay;
  w.tapNode("/Canvas/WinMenu/MiniGameV1/MiniGameButtonParent/MiniGameButton");
  EXPECT_EQ(w.game().monay, afterWin);
  EXPECT_TRUE(w.menu().resultPopup->activeSelf());
  EXPECT_EQ(gain(w), std::to_string(w.pref().winGains));
  EXPECT_TRUE(visible(mini(w).afterMiniGameButtonParent));
}

// The gain's coin and number stay centred together in their pill however many digits the
// number has: the warm pixels (the coin, the number and its brown outline) along the pill's
// middle row reach as far left of its centre as right (the number's trailing side bearing aside;
// a layout that ignored the digits would be off by half a digit for each one added). The confetti is stopped so none of it
// shows through the pill.
TEST(MiniGame, TheGainsCoinAndNumberStayCentredInThePill) {
  GameWorld w({}, videos);
  support::GamePicture picture(w);
  winMatch(w);
  w.world().stepSeconds(1);
  w.node("/Canvas/WinMenu/Confetti").setActive(false);
  engine::Node& pill = w.node("/Canvas/WinMenu/Gain");
  const float scale = engine::Canvas::topLevel(w.scene().root()).front()->scaleFor(picture.kWidth, picture.kHeight);
  float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
  for (engine::Vec2 c : pill.getComponent<engine::RectTransform>()->canvasCorners())
    x0 = std::min(x0, c.x), x1 = std::max(x1, c.x), y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
  const int row = picture.kHeight - static_cast<int>((y0 + y1) / 2 * scale);
  const float centre = (x0 + x1) / 2 * scale;
  for (const char* number : {"50", "250", "1250"}) {
    SCOPED_TRACE(number);
    mini(w).gainText->setText(number);
    picture.take("gain-pill");  // the number is measured as it is drawn; the row follows it
    w.world().stepFrames(1);
    picture.take(std::string("gain-pill-") + number);
    int left = picture.kWidth, right = -1;
    for (int x = static_cast<int>(x0 * scale); x < static_cast<int>(x1 * scale); ++x) {
      const engine::Color c = picture.target().pixel(x, row);
      if (c.r > 0.35f && c.r > c.b + 0.15f) left = std::min(left, x), right = std::max(right, x);
    }
    ASSERT_GE(right, left) << "the coin and the number show";
    EXPECT_NEAR(centre - left, right - centre, 6) << "from " << left << " to " << right << " about " << centre;
    EXPECT_GT(left, x0 * scale + 8) << "inside the pill";
    EXPECT_LT(right, x1 * scale - 8) << "inside the pill";
  }
}

}  // namespace
