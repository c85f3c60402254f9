// The game manager's singleton rule, start-up and restart orders, and per-frame loop.
#include <gtest/gtest.h>

#include "arena/LevelManager.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Button.h"
#include "game/GameManager.h"
#include "game/PrefAndConst.h"
#include "shooters/Player.h"
#include "support/GameWorld.h"
#include "ui/MenuManager.h"

namespace {

using support::GameWorld;

TEST(GameManager, ASecondGameManagerRemovesItsOwnObject) {
  GameWorld w;
  GameManager* first = &w.game();
  engine::Node* extra = w.scene().createNode("SecondGameManager");
  // The Ref reads false once its node is destroyed, so the check after the frame needs no use of
  // the raw pointer, which would be dangling by then.
  engine::Ref<engine::Node> extraRef(extra);
  extra->addComponent<GameManager>();
  w.world().stepFrames(1);
  EXPECT_FALSE(extraRef) << "the second one's object is destroyed";
  EXPECT_EQ(GameManager::instance.get(), first);
  EXPECT_TRUE(w.menu().mainMenu->activeInHierarchy()) << "the first keeps running unchanged";
}

TEST(GameManager, StartUpAsksForSixtyFramesAndOpensTheMainScreen) {
  GameWorld w;
  EXPECT_EQ(w.scene().time().targetFrameRate(), 60);
  MenuManager& menu = w.menu();
  // A shown screen is checked with activeInHierarchy, which also needs its parents active; for a
  // hidden one its own flag, activeSelf, is enough.
  EXPECT_TRUE(menu.mainMenu->activeInHierarchy());
  EXPECT_FALSE(menu.gameMenu->activeSelf());
  EXPECT_TRUE(menu.bankMenu->activeInHierarchy());
  EXPECT_FALSE(menu.leaderboardMenu->activeSelf());
  EXPECT_EQ(w.sdk().count("ShowBanner"), 1);
  EXPECT_EQ(w.sdk().count("ShowGDPRBanner"), 1);
}

TEST(GameManager, ATapOnEmptySpaceStartsTheMatchAndButtonsDoNot) {
  GameWorld w;
  for (const char* button : {"/Canvas/MainMenu/UpgradePanel/UpgradeMoney", "/Canvas/MainMenu/UpgradePanel/UpgradeAd"}) {
    w.tapNode(button);
    EXPECT_FALSE(w.game().gameOn) << button;
  }
  w.tapNode("/Canvas/MainMenu/SettingButton");
  EXPECT_FALSE(w.game().gameOn);
  EXPECT_TRUE(w.menu().settingMenu->activeSelf());
  w.tapNode("/Canvas/SettingMenu/Panel/CloseSetting");
  EXPECT_TRUE(w.menu().mainMenu->activeSelf());
  EXPECT_FALSE(w.game().gameOn);
  // Counted after every button tap above, so a match started and stopped again in between would
  // show up here too.
  EXPECT_EQ(w.sdk().count("OnGameStarted"), 0);
  w.world().stepSeconds(0.5);  // the settings play their exit, taking the taps on them meanwhile

  w.tapEmpty();
  EXPECT_TRUE(w.game().gameOn);
  EXPECT_TRUE(w.menu().gameMenu->activeSelf());
  EXPECT_FALSE(w.menu().mainMenu->activeSelf());
  ASSERT_EQ(w.sdk().count("OnGameStarted"), 1);
  // The level is reported as text, and a world built without a saved level plays level 1.
  EXPECT_EQ(w.sdk().callsNamed("OnGameStarted")[0].args[0], "1");

  // Taps during the match start nothing more.
  w.tapEmpty();
  w.tapEmpty();
  EXPECT_EQ(w.sdk().count("OnGameStarted"), 1);
}

TEST(GameManager, ThePressThatStartsTheMatchDoesNotFire) {
  GameWorld w;
  w.tapEmpty();
  // Half a second of first-click delay, counted down by the frame time.
  EXPECT_GT(w.game().firstClickTimer, 0.4f);
  w.world().stepSeconds(0.5);
  // The countdown drops by whole frame times, so it can end a little below zero rather than
  // exactly on it.
  EXPECT_LE(w.game().firstClickTimer, 0.0f);
}

TEST(GameManager, UpgradeCheckRefreshesEveryFiveSecondsOnlyWhileTheMainScreenShows) {
  GameWorld w;
  // Each refresh asks the SDK twice: for the ad button and for the continuous-fire button.
  const auto asks = [&] { return w.sdk().count("IsRewardedVideoAvailable"); };
  // Requests are compared with this baseline, so any made during start-up do not count.
  const int atStart = asks();
  w.world().stepFrames(1);
  EXPECT_EQ(asks(), atStart + 2) << "first frame with the timer at 0 refreshes";
  // The first refresh sets the countdown to 5 seconds: 4.9 leaves about 0.1, and the next 0.2
  // passes zero and brings one more pair of requests.
  w.world().stepSeconds(4.9);
  EXPECT_EQ(asks(), atStart + 2);
  w.world().stepSeconds(0.2);
  EXPECT_EQ(asks(), atStart + 4);

  // Hidden main screen: the countdown stands still.
  w.menu().OpenSettingMenu();
  // Read after the settings have opened, so it holds the value at which the countdown stopped. The
  // ten seconds that follow span two full periods, enough to show a timer that still ran.
  const float timer = w.game().checkUpgradeTimer;
  w.world().stepSeconds(10);
  EXPECT_EQ(asks(), atStart + 4);
  EXPECT_FLOAT_EQ(w.game().checkUpgradeTimer, timer);
}

TEST(GameManager, ContinuousFireRefreshCountdownCarriesOverBetweenMatches) {
  GameWorld w;
  GameManager& gm = w.game();
  gm.continuousShooting = true;
  w.tapEmpty();
  ASSERT_TRUE(gm.gameOn);
  // The first match after start-up refreshes at once, then counts down from 5.
  EXPECT_GT(gm.multiTimer, 4.9f);
  w.world().stepSeconds(2);
  const float left = gm.multiTimer;
  EXPECT_NEAR(left, 3.0f, 0.05f);

  // Clearing the flag by hand stops the match without a win or a loss, so the restart runs with no
  // end screen involved.
  gm.gameOn = false;
  gm.ReturnToMainMenuAndRestartGame();
  EXPECT_FLOAT_EQ(gm.multiTimer, left) << "the restart does not reset it";
  w.tapEmpty();
  // A timer reset to 0 would refresh at once and read almost 5 here. A value just under the one
  // kept, about 3, shows the countdown resumed where it stood.
  EXPECT_LT(gm.multiTimer, left);
  EXPECT_GT(gm.multiTimer, left - 0.1f);
}

TEST(GameManager, TheContinuousBoostLastsOneMatch) {
  GameWorld w;
  GameManager& gm = w.game();
  gm.ActivateContinuousOnce();
  EXPECT_TRUE(gm.continuousShooting);
  EXPECT_FALSE(w.menu().continuousFire->node().activeSelf());
  gm.RestartForGame();
  EXPECT_FALSE(gm.continuousOnce);
  EXPECT_FALSE(gm.continuousShooting);
}

TEST(GameManager, DebugKeysActOnlyWhenEnabledAndThenInAnyState) {
  {
    // This world ends with the block, before the next one is built. GameManager::instance is
    // shared by the whole program, and a manager that finds another in place destroys its own
    // object.
    GameWorld w;
    ASSERT_FALSE(GameManager::debugKeys) << "a player's program has them off";
    w.world().pressKey("m");
    w.world().pressKey("f");
    EXPECT_FALSE(w.game().massivMultiplier);
    EXPECT_FALSE(w.game().levelManager->iaScript->freeze);
  }
  // Named so that it lasts to the end of the test; an unnamed temporary would be gone before the
  // first key press. Declared before the world, it also outlives it.
  const support::DebugKeysOn on;
  GameWorld w;
  // No tap has started a match, so both keys act here on the main screen.
  w.world().pressKey("m");
  EXPECT_TRUE(w.game().massivMultiplier);
  w.world().pressKey("f");
  EXPECT_TRUE(w.game().levelManager->iaScript->freeze);
}

}  // namespace

namespace {

// A match running with the in-match offers on, the bar placed `aboveNet` over the human's net.
void startWithBarAboveNet(GameWorld& w, float aboveNet) {
  GameManager& gm = w.game();
  gm.packRV = true;
  gm.middleGameTime = 1000;  // keeps the bubble offer out of the way
  w.tapEmpty();
  // A failed ASSERT returns only from this helper; the calling test carries on.
  ASSERT_TRUE(gm.gameOn);
  engine::Node& bar = gm.levelManager->centralBar->node();
  const float net = gm.levelManager->playerScript->filet->position().y;
  // Set relative to the net, so the tests hold wherever the level puts it.
  bar.setPosition({0, net + aboveNet, 0});
}

TEST(InMatchOffers, ABarExactlyOneAboveTheNetGetsNoOffer) {
  GameWorld w;
  // The limit itself is excluded: a distance of 1.0 brings no offer, while 0.99 in the next test
  // does.
  startWithBarAboveNet(w, 1.0f);
  w.world().stepFrames(2);
  EXPECT_FALSE(w.game().freezeRVShowed);
}

TEST(InMatchOffers, TheLastChanceOfferSlowsTheGameForFourRealSeconds) {
  GameWorld near;
  startWithBarAboveNet(near, 0.99f);
  near.world().stepFrames(1);
  GameManager& gm = near.game();
  EXPECT_TRUE(gm.freezeRVShowed);
  EXPECT_FLOAT_EQ(near.scene().time().timeScale(), 0.1f);
  // The physics step shrinks by the same factor as the time scale, so both must be restored
  // together.
  EXPECT_FLOAT_EQ(near.scene().time().fixedDeltaTime(), near.pref().defaulFixedDeltaTime * 0.1f);
  EXPECT_TRUE(near.menu().freezeRVButton->node().parent()->activeSelf());
  // Stepped seconds are real ones: at a scale of 0.1, four of them advance the match by only 0.4.
  // The checks at 3.9 and 4.1 bracket the end of the offer.
  near.world().stepSeconds(3.9);
  EXPECT_FLOAT_EQ(near.scene().time().timeScale(), 0.1f);
  near.world().stepSeconds(0.2);
  EXPECT_FLOAT_EQ(near.scene().time().timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(near.scene().time().fixedDeltaTime(), near.pref().defaulFixedDeltaTime);
  engine::Node& offer = *near.menu().freezeRVButton->node().parent();
  EXPECT_TRUE(near.menu().closingScreen(offer));  // it shrinks away
  near.world().stepSeconds(0.3);
  EXPECT_FALSE(offer.activeSelf());
}

TEST(InMatchOffers, FreezingDuringTheSlowMotionRestoresTheSpeedAtOnce) {
  const support::DebugKeysOn freezeKey;
  GameWorld w;
  startWithBarAboveNet(w, 0.5f);
  w.world().stepFrames(1);
  ASSERT_FLOAT_EQ(w.scene().time().timeScale(), 0.1f);
  // The key freezes the AI, and that freeze ends the slow motion without waiting out the four
  // seconds.
  w.world().pressKey("f");
  EXPECT_FLOAT_EQ(w.scene().time().timeScale(), 1.0f);
  EXPECT_TRUE(w.menu().closingScreen(*w.menu().freezeRVButton->node().parent()));
  w.world().stepSeconds(0.3);
  EXPECT_FALSE(w.menu().freezeRVButton->node().parent()->activeSelf());
}

TEST(InMatchOffers, NoOfferWithoutTheFeature) {
  GameWorld w;
  w.tapEmpty();
  engine::Node& bar = w.game().levelManager->centralBar->node();
  // The bar sits level with the net, well within the offer's distance, so only packRV, left unset
  // here, holds the offer back.
  bar.setPosition({0, w.game().levelManager->playerScript->filet->position().y, 0});
  w.world().stepSeconds(30);
  EXPECT_FALSE(w.game().freezeRVShowed);
  EXPECT_FALSE(w.game().multiRVShowed);
}

}  // namespace
