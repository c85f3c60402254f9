// The desktop build's own publisher services in the shipped game scene: rewarded offers watched
// to the end earn their reward, closed early they fail, without a video the offers are off
// (greyed, a press does nothing) until one loads;
// interstitials follow their display conditions; the mid-game interstitial; the banner; consent.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "arena/LevelManager.h"
#include "engine/core/MemoryStore.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "arena/Multiplicator.h"
#include "game/GameManager.h"
#include "game/PrefAndConst.h"
#include "monetisation/AdvertViews.h"
#include "monetisation/ConsentViews.h"
#include "monetisation/KelpraManager.h"
#include "monetisation/LocalPublisherSdk.h"
#include "shooters/Player.h"
#include "support/GameWorld.h"
#include "support/ScratchDir.h"
#include "ui/BubbleRV.h"
#include "ui/MenuManager.h"
#include "ui/MiniGameManager.h"

namespace {

using monetisation::LocalPublisherSdk;
using monetisation::LocalSdkSettings;
using support::GameWorld;

// Runs the shipped scene with the local publisher SDK and drives it as a player would, by tapping
// offers in the game canvas and advert controls in the foreground layer. A rewarded video has to
// load first; taking an offer pauses the game stage, the video runs on, and closing it either
// grants the reward or reports a failure. Interstitials pass through pacing rules before they
// show. Time moves only when a test steps the world, so waits are chosen against the load, video
// and pacing times in the settings, and changing one of those means revisiting the waits.
constexpr const char* kUpgradeAd = "/Canvas/MainMenu/UpgradePanel/UpgradeAd";
constexpr const char* kContinuous = "/Canvas/MainMenu/ContinuousFire";
constexpr const char* kFreeze = "/Canvas/GameMenu/FreezePanel/FreezeRVButton";
constexpr const char* kLoseRestart = "/Canvas/LoseMenu/RestartButton";
constexpr const char* kMiniGame = "/Canvas/WinMenu/MiniGameV1/MiniGameButtonParent/MiniGameButton";
constexpr const char* kAdvert = "/Foreground/Advert";
constexpr const char* kClose = "/Foreground/Advert/Close";

LocalSdkSettings settings() {
  LocalSdkSettings s;
  // Waits such as 4.5 s and 5.5 s in the tests below are chosen to be just past this load time.
  s.rewardedLoadSeconds = 4;
  // A rate of 1 makes every load bring a video, which keeps the tests free of chance; the no-fill
  // case sets it to 0.
  s.rewardedFillRate = 1;
  s.rewardedSeconds = 15;
  s.interstitialCloseAfter = 5;
  return s;
}

AdvertViews& adverts(GameWorld& w) { return *w.foregroundNode("/Sdk").getComponent<AdvertViews>(); }
bool advertShown(GameWorld& w) { return w.foregroundNode(kAdvert).activeSelf(); }
Player& ia(GameWorld& w) { return *w.game().levelManager->iaScript; }

// Taps an offer, watches its video to the end and closes it.
void watchOffer(GameWorld& w, const char* button) {
  // Callers must first let a video load, since a greyed offer ignores the tap and the next check
  // would fail.
  w.tapNode(button);
  ASSERT_TRUE(advertShown(w)) << button;
  EXPECT_TRUE(w.world().stage().paused());
  // Equals rewardedSeconds. The advert keeps its own time while the game stage is paused, so
  // stepping the world still plays the video.
  w.world().stepSeconds(15);
  // Closing an unfinished video opens a confirmation instead, so the tap below would not remove
  // the advert.
  ASSERT_TRUE(adverts(w).finished());
  w.tapForeground(kClose);
  EXPECT_FALSE(advertShown(w));
  EXPECT_FALSE(w.world().stage().paused());
}

TEST(LocalAdverts, EachRewardedOfferWatchedToTheEndGrantsItsReward) {
  {
    SCOPED_TRACE("AddBall");
    // Each offer gets a world of its own, so earned counts, levels and flags start afresh and the
    // expected count is 1.
    auto w = GameWorld::withLocalSdk(settings());
    const int level = w->game().ballLevel;
    w->world().stepSeconds(5.5);  // the first video loads; the offer refreshes every 5 s
    ASSERT_TRUE(w->menu().upgradeBallAdButton->interactable());
    watchOffer(*w, kUpgradeAd);
    EXPECT_EQ(w->game().ballLevel, level + 1);
    EXPECT_EQ(w->localSdk().counts().rewardedEarned, 1);
  }
  {
    SCOPED_TRACE("Continuous");
    auto w = GameWorld::withLocalSdk(settings());
    w->game().packRV = true;
    // The flag was set after the main screen had opened, so the screen is opened again for the
    // offer to appear.
    w->game().RestartForGame();
    w->world().stepSeconds(5.5);
    ASSERT_TRUE(w->menu().continuousFire->interactable());
    watchOffer(*w, kContinuous);
    EXPECT_TRUE(w->game().continuousOnce);
    EXPECT_TRUE(w->game().continuousShooting);
  }
  {
    SCOPED_TRACE("Freeze");
    auto w = GameWorld::withLocalSdk(settings());
    GameManager& gm = w->game();
    gm.packRV = true;
    gm.middleGameTime = 1000;  // no bubble offer
    // The video is loaded before the match starts, so the freeze offer can be taken as soon as it
    // appears.
    w->world().stepSeconds(4.5);
    w->tapEmpty();
    w->world().stepSeconds(0.6);
    Player& human = *gm.levelManager->playerScript;
    // Places the bar 0.5 above the player's filet, close enough for the next frame to slow time to
    // 0.1 and bring up the freeze offer.
    gm.levelManager->centralBar->node().setPosition({0, human.filet->position().y + 0.5f, 0});
    w->world().stepFrames(1);
    ASSERT_FLOAT_EQ(w->scene().time().timeScale(), 0.1f) << "the last chance";
    w->tapNode(kFreeze);
    ASSERT_TRUE(advertShown(*w));
    w->world().stepSeconds(8);  // longer than the offer's four real seconds: the game is paused
    EXPECT_FLOAT_EQ(w->scene().time().timeScale(), 0.1f);
    // Together with the 8 s above this makes the 15 s the video needs to count as watched.
    w->world().stepSeconds(7);
    w->tapForeground(kClose);
    EXPECT_TRUE(ia(*w).freeze);
    // Taking the reward also ends the slow motion, so both the AI's freeze and the normal time
    // scale have to be in place after closing.
    EXPECT_FLOAT_EQ(w->scene().time().timeScale(), 1.0f);
  }
}

// A won match, its win screen open with the multiplier game.
void winMatch(GameWorld& w) {
  w.tapEmpty();
  w.world().stepSeconds(0.6);
  w.game().levelManager->MoveCentralBar(100);
  w.game().levelManager->MoveCentralBar(1);
  // Polls frame by frame with a limit of 300, so a win screen that fails to open ends in the check
  // below and not in an endless loop.
  for (int i = 0; i < 300 && !w.menu().winMenu->activeSelf(); ++i) w.world().stepFrames(1);
  ASSERT_TRUE(w.menu().winMenu->activeSelf());
  w.world().stepSeconds(MenuManager::kWinButtonsDelay + MenuManager::kWinButtonsPopSeconds);  // its buttons in
}

// A match under way with the bubble floating over the arena and neither side firing.
BubbleRV* releaseBubble(GameWorld& w) {
  GameManager& gm = w.game();
  gm.packRV = true;
  // Half a second of match time brings the bubble soon after the start; other tests set 1000 to
  // keep it away.
  gm.middleGameTime = 0.5f;
  w.tapEmpty();
  w.world().stepSeconds(0.6);
  gm.levelManager->playerScript->FreezeState(true);
  ia(w).FreezeState(true);
  for (int i = 0; i < 120 && !gm.bubbleGameobject; ++i) w.world().stepFrames(1);
  w.world().stepSeconds(1.5);  // well inside the screen
  // This is a borrowed pointer, null if no bubble appeared within the 120 frames, so callers check
  // it first. It must not be used once the bubble has burst.
  return gm.bubbleGameobject.get();
}

void tapBubble(GameWorld& w, const BubbleRV& bubble) {
  // The bubble lives in the world and not on the canvas, so its position has to go through the
  // scene camera to become a point for the pointer.
  const engine::Vec3 p = engine::SceneRenderer::findCamera(w.scene())->worldToScreenPoint(bubble.node().position());
  w.world().tap({p.x, p.y});
  w.world().stepSeconds(0.3);  // the burst, then the request
}

// Converting the size to int before subtracting keeps an empty table at -1, where the unsigned
// subtraction would wrap to a huge number.
int topTier(GameWorld& w) { return static_cast<int>(w.pref().mutiplicatorsData.size()) - 1; }
bool gatesAtTop(GameWorld& w) {
  // Empty slots are skipped, so only gates that still exist have to be at the top tier.
  for (const auto& gate : w.game().levelManager->playerScript->multiplicatorOnSide)
    if (gate && gate->id != topTier(w)) return false;
  return true;
}

TEST(LocalAdverts, TheWinScreensVideoAndTheBubbleEarnWatchedToTheEndAndFailClosedEarly) {
  struct Path {
    const char* name;
    std::function<void(GameWorld&)> offer;   // brings the offer on screen and takes it
    std::function<bool(GameWorld&)> earned;  // whether its reward shows
  };
  // Shared by the two lambdas of the first path: taking the offer records the coins once the win
  // is paid, and the reward check subtracts them. It is declared outside the table because both
  // capture it by reference.
  int coinsAfterWin = 0;
  const Path paths[] = {
      {"MultiplyGain",
       [&](GameWorld& w) {
         winMatch(w);
         coinsAfterWin = w.game().monay;
         ASSERT_TRUE(w.menu().actualMiniGame->miniGameButton->interactable());
         w.tapNode(kMiniGame);
       },
       [&](GameWorld& w) {
         const int multiplier = w.menu().actualMiniGame->multiplier();  // 0 until a video is watched
         const int won = w.game().monay - coinsAfterWin;
         // The win has already paid winGains once, so the video adds only the rest: a multiplier
         // of 3 brings two more winGains, and 0 brings nothing.
         EXPECT_EQ(won, multiplier > 0 ? w.pref().winGains * (multiplier - 1) : 0);
         return multiplier > 1 && won > 0;
       }},
      {"MassiveMultiplier",
       [](GameWorld& w) {
         BubbleRV* bubble = releaseBubble(w);
         ASSERT_TRUE(bubble);
         // Checks that the bubble is live before the tap, because a dimmed one would ignore it and
         // no advert would open.
         ASSERT_TRUE(bubble->offered());
         tapBubble(w, *bubble);
       },
       [](GameWorld& w) { return w.game().massivMultiplier && gatesAtTop(w); }},
  };
  for (const Path& path : paths)
    for (bool watched : {true, false}) {
      SCOPED_TRACE(std::string(path.name) + (watched ? " watched" : " closed early"));
      auto w = GameWorld::withLocalSdk(settings());
      w->world().stepSeconds(4.5);  // the first video loads
      path.offer(*w);
      ASSERT_TRUE(advertShown(*w));
      EXPECT_TRUE(w->world().stage().paused());
      if (watched) {
        w->world().stepSeconds(15);
        w->tapForeground(kClose);
      } else {
        // Five seconds of the fifteen leave the video unfinished, so Close leads to the question,
        // and LoseReward confirms the early end.
        w->world().stepSeconds(5);
        w->tapForeground(kClose);
        w->tapForeground("/Foreground/Advert/Confirm/Panel/LoseReward");
      }
      EXPECT_FALSE(advertShown(*w));
      // One comparison covers both runs: the reward must show after a full view and must be absent
      // after an early close.
      EXPECT_EQ(path.earned(*w), watched);
      EXPECT_EQ(w->localSdk().counts().rewardedEarned, watched ? 1 : 0);
      EXPECT_EQ(w->menu().resultPopup->activeSelf(), !watched);
      if (!watched) {
        EXPECT_EQ(w->menu().resultTextPopup->text(), "Rewarded video fail");
      }
    }
}

TEST(LocalAdverts, InAMatchTheOffersStayGreyedUntilAVideoLoadsAndAPressMeanwhileDoesNothing) {
  LocalSdkSettings s = settings();
  // Three seconds fall between the two presses: the first tap on the bubble comes at about 2.2 s
  // and the second at about 3.5 s.
  s.rewardedLoadSeconds = 3;
  {
    SCOPED_TRACE("the bubble");
    auto w = GameWorld::withLocalSdk(s);
    BubbleRV* bubble = releaseBubble(*w);  // about 2.2 s in: no video yet
    ASSERT_TRUE(bubble);
    EXPECT_TRUE(bubble->dimmed());
    EXPECT_FALSE(bubble->offered());
    tapBubble(*w, *bubble);
    EXPECT_FALSE(advertShown(*w));
    // The same bubble must survive the ignored press, because the second tap below relies on it
    // still floating.
    EXPECT_EQ(w->game().bubbleGameobject.get(), bubble) << "not burst";
    EXPECT_TRUE(bubble->node().child(0)->activeSelf());
    w->world().stepSeconds(1);  // the video loads while it floats
    EXPECT_FALSE(bubble->dimmed());
    tapBubble(*w, *bubble);
    EXPECT_TRUE(advertShown(*w));
  }
  {
    SCOPED_TRACE("the last-chance freeze");
    auto w = GameWorld::withLocalSdk(s);
    GameManager& gm = w->game();
    gm.packRV = true;
    gm.middleGameTime = 1000;  // no bubble offer
    w->tapEmpty();
    w->world().stepSeconds(0.6);
    Player& human = *gm.levelManager->playerScript;
    gm.levelManager->centralBar->node().setPosition({0, human.filet->position().y + 0.5f, 0});
    w->world().stepFrames(1);
    // The offer must be on screen though greyed, otherwise the ignored tap would say nothing about
    // a missing video.
    ASSERT_TRUE(w->node(kFreeze).activeInHierarchy());
    EXPECT_FALSE(w->menu().freezeRVButton->interactable());
    w->tapNode(kFreeze);
    EXPECT_FALSE(advertShown(*w));
    EXPECT_FALSE(ia(*w).freeze);
    // The video arrives 3 s after start-up and about 0.6 s had passed before the offer, so this
    // wait passes the load time without outlasting the offer.
    w->world().stepSeconds(3);  // the video loads, still within the offer's four seconds
    ASSERT_TRUE(w->node(kFreeze).activeInHierarchy());
    EXPECT_TRUE(w->menu().freezeRVButton->interactable());
    w->tapNode(kFreeze);
    EXPECT_TRUE(advertShown(*w));
  }
}

TEST(LocalAdverts, ClosingARewardedVideoEarlyAsksFirstThenFailsWithoutAReward) {
  auto w = GameWorld::withLocalSdk(settings());
  const int level = w->game().ballLevel;
  w->world().stepSeconds(5.5);
  w->tapNode(kUpgradeAd);
  w->world().stepSeconds(5);
  w->tapForeground(kClose);
  ASSERT_TRUE(adverts(*w).asking());
  EXPECT_EQ(w->foregroundNode("/Foreground/Advert/Confirm/Panel/Question").getComponent<engine::Text>()->text(),
            "关闭广告将失去奖励");
  // Kept for two comparisons: it must stand still while the question is open and grow again after
  // KeepWatching.
  const float watched = adverts(*w).watched();
  w->world().stepSeconds(3);
  EXPECT_FLOAT_EQ(adverts(*w).watched(), watched) << "the video waits for the answer";

  w->tapForeground("/Foreground/Advert/Confirm/Panel/KeepWatching");
  EXPECT_FALSE(adverts(*w).asking());
  EXPECT_TRUE(advertShown(*w));
  w->world().stepSeconds(2);
  EXPECT_GT(adverts(*w).watched(), watched);

  // Choosing to keep watching doesn't waive the question, so the second close has to be confirmed
  // as well.
  w->tapForeground(kClose);
  w->tapForeground("/Foreground/Advert/Confirm/Panel/LoseReward");
  EXPECT_FALSE(advertShown(*w));
  EXPECT_EQ(w->game().ballLevel, level);
  EXPECT_TRUE(w->menu().resultPopup->activeSelf());
  EXPECT_EQ(w->menu().resultTextPopup->text(), "Rewarded video fail");
  // Resuming goes on with the same video, so it counts as one shown even though Close was pressed
  // twice.
  EXPECT_EQ(w->localSdk().counts().rewardedShown, 1);
  EXPECT_EQ(w->localSdk().counts().rewardedEarned, 0);
}

TEST(LocalAdverts, WithoutAVideoTheOffersAreOffAndAPressDoesNothing) {
  // Two separate causes must look the same to the player: the service finds no video, or adverts
  // are switched off altogether.
  for (bool noFill : {true, false}) {
    SCOPED_TRACE(noFill ? "no fill" : "adverts off");
    LocalSdkSettings s = settings();
    if (noFill)
      s.rewardedFillRate = 0;
    else
      s.adverts = false;
    auto w = GameWorld::withLocalSdk(s);
    w->game().packRV = true;  // continuous fire on offer
    w->game().RestartForGame();
    // Long enough for the 4 s load time and two of the 5 s offer refreshes, so a button that is
    // still off is not just waiting for its next update.
    w->world().stepSeconds(11);
    EXPECT_FALSE(w->menu().upgradeBallAdButton->interactable());
    EXPECT_FALSE(w->menu().continuousFire->interactable());
    // The button has to be visible for the tap on it to prove anything.
    ASSERT_TRUE(w->node(kContinuous).activeInHierarchy());
    const int level = w->game().ballLevel;
    w->tapNode(kUpgradeAd);
    w->tapNode(kContinuous);
    EXPECT_FALSE(advertShown(*w));
    EXPECT_FALSE(w->menu().resultPopup->activeSelf());
    EXPECT_EQ(w->game().ballLevel, level);
    EXPECT_FALSE(w->game().continuousShooting);
  }
}

TEST(LocalAdverts, AVideoLoadsForAWhileAfterStartUpAndAfterEachOneShown) {
  auto w = GameWorld::withLocalSdk(settings());
  LocalPublisherSdk& sdk = w->localSdk();
  // Steps to 3.9 s and then to 4.1 s, one check on either side of the 4 s load time.
  w->world().stepSeconds(3.9);
  EXPECT_FALSE(sdk.IsRewardedVideoAvailable());
  w->world().stepSeconds(0.2);
  EXPECT_TRUE(sdk.IsRewardedVideoAvailable());
  // Asks through the manager directly, so no menu button or its refresh interval affects when the
  // video shows.
  KelpraManager::RewardedVideo(RewardedType::Revive);
  EXPECT_FALSE(sdk.IsRewardedVideoAvailable()) << "not while one shows";
  w->world().stepSeconds(15);
  w->tapForeground(kClose);
  // The 15 s of viewing are longer than a 4 s load, so still having no video here shows that the
  // next load does not run behind the one on screen.
  EXPECT_FALSE(sdk.IsRewardedVideoAvailable());
  w->world().stepSeconds(4.1);
  EXPECT_TRUE(sdk.IsRewardedVideoAvailable());
}

// Plays a match to a quick loss and presses restart, which asks for an interstitial.
void loseAndRestart(GameWorld& w) {
  w.tapEmpty();
  ASSERT_TRUE(w.game().gameOn);
  // Pushes the bar far to the player's side, which ends the match at once and so adds almost
  // nothing to the pacing clock.
  w.game().levelManager->MoveCentralBar(-100);
  ASSERT_TRUE(w.menu().loseMenu->activeSelf());
  w.tapNode(kLoseRestart);
}

void closeInterstitial(GameWorld& w) {
  ASSERT_EQ(adverts(w).kind(), AdvertViews::Kind::Interstitial);
  EXPECT_FALSE(w.foregroundNode(kClose).activeSelf()) << "no close button at first";
  // Matches interstitialCloseAfter in the settings above. Tests that load sdk.json use this helper
  // too, so the close time in that file must not exceed 5 s.
  w.world().stepSeconds(5);
  ASSERT_TRUE(w.foregroundNode(kClose).activeSelf());
  w.tapForeground(kClose);
  EXPECT_FALSE(advertShown(w));
}

TEST(LocalAdverts, InterstitialsFollowTheSdksDefaultsOrTheCohortsPacing) {
  struct Step {
    double waitSeconds;  // before the match
    int matches;         // lost and restarted
    bool shown;          // whether the last restart shows an interstitial
  };
  struct Case {
    const char* name;
    // An empty text stands for no cohort and leaves the pacing from sdk.json in force.
    std::string cohort;
    std::vector<Step> steps;
  } cases[] = {
      // The shipped defaults: 60 s before the first and between two, two games, 30 s after a video.
      {"defaults", "", {{1, 2, false}, {60, 1, true}, {0, 2, false}, {50, 2, false}, {10, 1, true}}},
      // Cohort 01: 45 s and three games between two.
      {"cohort 01", "01", {{46, 2, false}, {0, 1, true}, {46, 2, false}, {0, 1, true}}},
  };
  const LocalSdkSettings shipped = LocalSdkSettings::load(support::dataRoot() + "/sdk.json");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LocalSdkSettings s = shipped;
    s.cohort = c.cohort;
    auto w = GameWorld::withLocalSdk(s);
    const monetisation::InterstitialConditions cohortPacing{45, 45, 3, -1};
    EXPECT_EQ(w->localSdk().interstitialConditions(), c.cohort.empty() ? shipped.interstitialConditions : cohortPacing);
    // In the defaults row the first two restarts come too early and the one after 60 s shows. Two
    // more at once stay blocked, two after 50 s are still short of 60, and the last 10 s let one
    // through. For cohort 01 the 46 s are enough, but the count of three is reached only by the
    // third match.
    for (const Step& step : c.steps) {
      w->world().stepSeconds(step.waitSeconds);
      for (int i = 0; i < step.matches; ++i) {
        loseAndRestart(*w);
        // Only the last restart of a step may show an interstitial; an earlier one would cover the
        // game and spoil the matches that follow, so the test stops there and prints the blocker.
        if (i + 1 < step.matches) {
          ASSERT_FALSE(advertShown(*w)) << w->localSdk().interstitialBlocker();
        }
      }
      EXPECT_EQ(advertShown(*w), step.shown) << "after " << step.waitSeconds << " s and " << step.matches << " games";
      // Closing is needed before the next step, since the open advert would otherwise take the
      // taps meant for the game.
      if (advertShown(*w)) closeInterstitial(*w);
    }
  }
}

TEST(LocalAdverts, AnInterstitialCompletesOnceAtOnceWhenPacedOutOrAfterItClosesWhenShown) {
  auto w = GameWorld::withLocalSdk(LocalSdkSettings::load(support::dataRoot() + "/sdk.json"));
  int done = 0;
  w->localSdk().ShowInterstitial([&] { ++done; }, false, std::nullopt);
  EXPECT_EQ(done, 1) << "too early: completed at once";
  EXPECT_FALSE(advertShown(*w));
  // The second argument skips the pacing, which is still blocking at this point, as the call above
  // showed.
  w->localSdk().ShowInterstitial([&] { ++done; }, true, "menu");
  ASSERT_TRUE(advertShown(*w)) << "ignoring the conditions";
  EXPECT_EQ(done, 1);
  closeInterstitial(*w);
  EXPECT_EQ(done, 2);
  // Stepping on after the close would expose a callback that fires a second time.
  w->world().stepSeconds(1);
  EXPECT_EQ(done, 2);
}

TEST(LocalAdverts, TheMidGameInterstitialHoldsTheMatchAtTimeScaleZeroUntilItCloses) {
  LocalSdkSettings s = settings();
  // With each condition at -1 nothing holds the interstitial back, so the mid-game request can
  // show early in the first match.
  s.interstitialConditions = {-1, -1, -1, -1};
  auto w = GameWorld::withLocalSdk(s);
  GameManager& gm = w->game();
  gm.interstitialMidGame = true;
  w->tapEmpty();
  w->world().stepSeconds(0.6);
  ia(*w).FreezeState(true);
  w->world().press({540, 900});
  w->world().release();
  // Waits for the game itself to ask for the interstitial, for at most 600 frames.
  for (int i = 0; i < 600 && !advertShown(*w); ++i) w->world().stepFrames(1);
  ASSERT_TRUE(advertShown(*w));
  // Two holds apply at once, the scene's time scale of 0 and the paused stage. The time scale has
  // to return to 1 on closing or the match would stay frozen.
  EXPECT_FLOAT_EQ(w->scene().time().timeScale(), 0.0f);
  EXPECT_TRUE(w->world().stage().paused());
  closeInterstitial(*w);
  EXPECT_FLOAT_EQ(w->scene().time().timeScale(), 1.0f);
  EXPECT_TRUE(gm.gameOn);
}

TEST(LocalAdverts, TheBannerShowsOnTheMainScreenAndLeavesDuringTheMatch) {
  auto w = GameWorld::withLocalSdk(settings());
  // One reference serves the whole test, because the banner is hidden and shown again on the same
  // node.
  engine::Node& banner = w->foregroundNode("/Foreground/Banner");
  EXPECT_TRUE(banner.activeSelf());
  EXPECT_FALSE(w->world().stage().paused()) << "the banner covers nothing";
  w->tapEmpty();
  ASSERT_TRUE(w->game().gameOn);
  EXPECT_FALSE(banner.activeSelf());
  w->game().levelManager->MoveCentralBar(-100);
  w->tapNode(kLoseRestart);
  EXPECT_TRUE(banner.activeSelf());
}

TEST(LocalAdverts, TheMainScreenLeavesRoomForTheBanner) {
  auto w = GameWorld::withLocalSdk(settings());
  w->world().stepSeconds(3);  // the main screen has opened
  ASSERT_TRUE(w->foregroundNode("/Foreground/Banner").activeSelf());
  // Finds the lowest corner in canvas units by starting from a very large value, so the first
  // corner always replaces it. The banner's top below is found the same way with max.
  const auto bottom = [](engine::Node& n) {
    float y = 1e9f;
    for (engine::Vec2 c : n.getComponent<engine::RectTransform>()->canvasCorners()) y = std::min(y, c.y);
    return y;
  };
  float bannerTop = -1e9f;
  for (engine::Vec2 c :
       w->foregroundNode("/Foreground/Banner").getComponent<engine::RectTransform>()->canvasCorners())
    bannerTop = std::max(bannerTop, c.y);
  // Touching is allowed; only an overlap with the banner fails.
  EXPECT_GE(bottom(w->node("/Canvas/MainMenu/UpgradePanel")), bannerTop);
  std::vector<engine::Button*> buttons;
  w->node("/Canvas/MainMenu").getComponentsInChildren(buttons);
  // An empty list would let the loop below pass without checking a single button.
  ASSERT_FALSE(buttons.empty());
  for (engine::Button* b : buttons) EXPECT_GE(bottom(b->node()), bannerTop) << b->node().name();
}

TEST(LocalAdverts, TheConsentBannerShowsOnceAndThePrivacyButtonOpensTheSettings) {
  LocalSdkSettings s = settings();
  s.gdprApplicable = true;
  auto w = GameWorld::withLocalSdk(s);
  engine::MemoryStore& store = w->store();
  ASSERT_TRUE(w->foregroundNode("/Foreground/ConsentBanner").activeSelf());
  EXPECT_TRUE(w->world().stage().paused());
  w->tapForeground("/Foreground/ConsentBanner/Sheet/Accept");
  EXPECT_FALSE(w->foregroundNode("/Foreground/ConsentBanner").activeSelf());
  // The fallback of -1 stands for no answer, so 1 proves that accepting was stored; switching the
  // toggle off later turns it into 0.
  EXPECT_EQ(store.getInt(LocalPublisherSdk::kConsentKey, -1), 1);

  w->game().RestartForGame();  // the main screen opens again: answered, so not asked again
  EXPECT_FALSE(w->foregroundNode("/Foreground/ConsentBanner").activeSelf());

  w->tapNode("/Canvas/MainMenu/SettingButton");
  ASSERT_TRUE(w->node("/Canvas/SettingMenu/Panel/PrivacyPolicy").activeInHierarchy());
  w->tapNode("/Canvas/SettingMenu/Panel/PrivacyPolicy");
  ASSERT_TRUE(w->foregroundNode("/Foreground/ConsentSettings").activeSelf());
  // Bound once and read after each tap, so the checks follow the same label as the toggle changes
  // it.
  const auto& state =
      *w->foregroundNode("/Foreground/ConsentSettings/Panel/Row/Toggle/State").getComponent<engine::Text>();
  EXPECT_EQ(state.text(), "开");
  w->tapForeground("/Foreground/ConsentSettings/Panel/Row/Toggle");
  EXPECT_EQ(state.text(), "关");
  w->tapForeground("/Foreground/ConsentSettings/Panel/Close");
  EXPECT_FALSE(w->foregroundNode("/Foreground/ConsentSettings").activeSelf());
  EXPECT_EQ(store.getInt(LocalPublisherSdk::kConsentKey, -1), 0);
}

// The shared settings leave gdprApplicable at its default, so neither the question nor the way
// back to it may appear.
TEST(LocalAdverts, WhereConsentDoesNotApplyNoBannerAndNoPrivacyButton) {
  auto w = GameWorld::withLocalSdk(settings());
  EXPECT_FALSE(w->foregroundNode("/Foreground/ConsentBanner").activeSelf());
  w->tapNode("/Canvas/MainMenu/SettingButton");
  EXPECT_FALSE(w->node("/Canvas/SettingMenu/Panel/PrivacyPolicy").activeInHierarchy());
}

TEST(LocalAdverts, TheCrossPromotionCardShowsWhenItCanAndFailsWhenItCannot) {
  auto w = GameWorld::withLocalSdk(settings());
  int success = 0, failure = 0;
  // Success is reported as soon as the card shows and doesn't wait for it to close.
  w->localSdk().ShowCrossPromo([&] { ++success; }, [&] { ++failure; });
  EXPECT_EQ(success, 1);
  ASSERT_TRUE(w->foregroundNode("/Foreground/Promo").activeSelf());
  // The first card is still open, so this request takes the failure path.
  w->localSdk().ShowCrossPromo([&] { ++success; }, [&] { ++failure; });
  EXPECT_EQ(failure, 1) << "one at a time";
  w->tapForeground("/Foreground/Promo/Card/Close");
  EXPECT_FALSE(w->foregroundNode("/Foreground/Promo").activeSelf());
}

TEST(LocalAdverts, EveryAdvertEventIsOneAnalyticsLine) {
  // Declared outside the block below so that the folder outlives the SDK that writes its log
  // there.
  support::ScratchDir dir;
  std::vector<nlohmann::json> events;
  {
    auto w = GameWorld::withLocalSdk(settings(), {}, dir.path());
    w->world().stepSeconds(5.5);
    watchOffer(*w, kUpgradeAd);
    loseAndRestart(*w);  // too early for an interstitial
    // Reads the log while the SDK is still alive, so each event must already have reached the file
    // by now.
    std::ifstream in(w->localSdk().analyticsPath());
    for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line));
  }
  std::vector<std::string> names;
  for (const auto& e : events) names.push_back(e["event"]);
  // The order matters as well as the names: AdClosed comes before AdReward, and the banner leaves
  // before the match starts and returns only after the skipped interstitial.
  const std::vector<std::string> expected{"BannerShown", "AdRequested",         "AdShown",       "AdClosed",
                                          "AdReward",    "BannerHidden",        "OnGameStarted", "OnGameFinished",
                                          "AdRequested", "InterstitialSkipped", "BannerShown"};
  EXPECT_EQ(names, expected);
  // Returns the first event of that name, or a null value if there is none, so it suits names that
  // occur once.
  const auto find = [&](const std::string& name) {
    for (const auto& e : events)
      if (e["event"] == name) return e;
    return nlohmann::json();
  };
  EXPECT_EQ(find("AdShown")["placement"], "AddBall");
  EXPECT_EQ(find("AdReward")["earned"], true);
  EXPECT_NEAR(find("AdClosed")["watchedSeconds"].get<double>(), 15.0, 0.05);
  // About 20 s have passed at the restart, 5.5 of waiting and 15 of video, which is still inside
  // the delay before the first interstitial.
  EXPECT_EQ(find("InterstitialSkipped")["reason"], "delayBeforeFirst");
  EXPECT_TRUE(find("AdShown")["session"].is_number());
}

}  // namespace
