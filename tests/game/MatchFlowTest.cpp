// A match from the start tap to the end screens and back, in the shipped game scene, with real
// balls where they show the behaviour: what a win and a loss pay and report, the win screen's
// wait for the last balls, the last-chance slow motion and the freeze that ends it, the one-match
// continuous boost, the mid-game interstitial.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "arena/Level.h"
#include "arena/LevelManager.h"
#include "engine/core/MemoryStore.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Button.h"
#include "game/GameManager.h"
#include "game/PrefAndConst.h"
#include "shooters/Ball.h"
#include "shooters/Player.h"
#include "support/GameWorld.h"
#include "ui/BubbleRV.h"
#include "ui/MenuManager.h"

namespace {

using support::FakePublisherSdk;
using support::GameWorld;
using Args = std::vector<std::string>;

constexpr const char* kFreezeButton = "/Canvas/GameMenu/FreezePanel/FreezeRVButton";
constexpr const char* kContinuousButton = "/Canvas/MainMenu/ContinuousFire";
// With no video on offer the win screen shows only its exit button.
constexpr const char* kWinContinue = "/Canvas/WinMenu/MiniGameV1/AfterParent/AfterButton";
constexpr const char* kLoseRestart = "/Canvas/LoseMenu/RestartButton";

LevelManager& arena(GameWorld& w) { return *w.game().levelManager; }
Player& human(GameWorld& w) { return *arena(w).playerScript; }
Player& ia(GameWorld& w) { return *arena(w).iaScript; }
engine::Node& bar(GameWorld& w) { return arena(w).centralBar->node(); }
float netY(const Player& p) { return p.filet->position().y; }
float spawnY(const Player& p) { return p.spawnPoint->position().y; }
void placeBar(GameWorld& w, float y) { bar(w).setPosition({0, y, 0}); }

// Starts the match and waits until the human's cannon is up.
void startMatch(GameWorld& w) {
  w.tapEmpty();
  ASSERT_TRUE(w.game().gameOn);
  w.world().stepSeconds(0.6);
}

// A volley fired straight ahead, toward the bar.
void fireVolley(GameWorld& w) {
  w.world().press({540, 900});
  w.world().release();
}

// Runs frames until `done` holds; false when it never did within `limit` frames.
template <typename Pred>
bool runUntil(GameWorld& w, Pred done, int limit = 1200) {
  for (int i = 0; i < limit && !done(); ++i) w.world().stepFrames(1);
  return done();
}

// A saved player at level 3 with known coins and rating.
GameWorld::StoreSetup atLevel3(bool haptics = true) {
  return [haptics](engine::MemoryStore& s) {
    s.setInt("Level", 3);
    s.setInt("Monay", 100);
    s.setInt("Elo", 1000);
    s.setInt("Haptic", haptics ? 1 : 0);
  };
}

TEST(MatchFlow, WinningLevelThreeReportsItStoresLevelFourAndPaysTheWin) {
  GameWorld w(atLevel3());
  const PrefAndConst& pref = w.pref();
  startMatch(w);
  ASSERT_EQ(w.sdk().callsNamed("OnGameStarted").back().args, (Args{"3", "none"}));
  // The AI frozen and the bar one push short of its net: the first ball on the bar wins.
  ia(w).FreezeState(true);
  placeBar(w, netY(ia(w)) - 0.05f);
  w.world().haptics().clear();
  fireVolley(w);
  ASSERT_TRUE(runUntil(w, [&] { return !w.game().gameOn; }));

  ASSERT_EQ(w.sdk().count("OnGameFinished"), 1);
  EXPECT_EQ(w.sdk().callsNamed("OnGameFinished")[0].args, (Args{"true", "0", "3", "none"}));
  EXPECT_EQ(w.game().level, 4);
  EXPECT_EQ(w.store().getInt("Level", 0), 4);
  EXPECT_EQ(w.game().monay, 100 + pref.winGains);
  EXPECT_EQ(w.store().getInt("Monay", 0), 100 + pref.winGains);
  EXPECT_EQ(w.game().elo, 1000 + pref.eloGain);
  EXPECT_EQ(w.store().getInt("Elo", 0), 1000 + pref.eloGain);
  EXPECT_EQ(w.world().haptics().count(engine::HapticStrength::Heavy), 1);
  EXPECT_TRUE(arena(w).winFx->activeSelf());
  EXPECT_FALSE(w.menu().loseMenu->activeSelf());
}

TEST(MatchFlow, ALossKeepsTheLevelAndPaysHalfTheWinRoundedDown) {
  for (const bool haptics : {true, false}) {
    SCOPED_TRACE(haptics ? "haptics on" : "haptics off");
    GameWorld w(atLevel3(haptics));
    const PrefAndConst& pref = w.pref();
    startMatch(w);
    // The human frozen and the bar one push above the human's net: the AI's first ball loses it.
    human(w).FreezeState(true);
    placeBar(w, netY(human(w)) + 0.05f);
    w.world().haptics().clear();
    ASSERT_TRUE(runUntil(w, [&] { return !w.game().gameOn; }));

    EXPECT_TRUE(w.menu().loseMenu->activeSelf()) << "the lose screen shows at once";
    EXPECT_FALSE(w.menu().gameMenu->activeSelf());
    ASSERT_EQ(w.sdk().count("OnGameFinished"), 1);
    EXPECT_EQ(w.sdk().callsNamed("OnGameFinished")[0].args, (Args{"false", "0", "3", "none"}));
    EXPECT_EQ(w.game().level, 3);
    EXPECT_EQ(w.store().getInt("Level", 0), 3);
    const int half = static_cast<int>(std::floor(pref.winGains * 0.5));
    EXPECT_EQ(w.game().monay, 100 + half);
    EXPECT_EQ(w.store().getInt("Monay", 0), 100 + half);
    EXPECT_EQ(w.game().elo, 1000 + pref.eloLoss);
    EXPECT_EQ(w.world().haptics().count(engine::HapticStrength::Heavy), haptics ? 1 : 0)
        << "the end-of-match pulse honours the haptics setting";
  }
}

TEST(MatchFlow, APushStraightToTheAIsEndDoesNotEndTheWinWaitButTheNextPushThereDoes) {
  GameWorld w;
  LevelManager& lm = arena(w);
  startMatch(w);
  // From below the AI's net to its spawn point in one push: the win clears the wait's flag.
  lm.MoveCentralBar(100);
  ASSERT_FALSE(w.game().gameOn);
  EXPECT_FLOAT_EQ(bar(w).position().y, spawnY(ia(w)));
  EXPECT_FALSE(w.game().gameFinished);
  w.world().stepSeconds(2);
  EXPECT_FALSE(w.menu().winMenu->activeSelf());
  EXPECT_TRUE(w.menu().gameMenu->activeSelf());
  lm.MoveCentralBar(0.15f);  // a late ball pushing at that height
  EXPECT_TRUE(w.game().gameFinished);
  w.world().stepFrames(1);
  EXPECT_TRUE(w.menu().winMenu->activeSelf());
  EXPECT_EQ(w.sdk().count("OnGameFinished"), 1);
}

TEST(MatchFlow, APushToTheAIsEndOpensTheWinScreenBeforeTheVolleyEnds) {
  GameWorld w;
  startMatch(w);
  ia(w).FreezeState(true);
  placeBar(w, netY(ia(w)) - 0.05f);
  fireVolley(w);
  ASSERT_TRUE(runUntil(w, [&] { return !w.game().gameOn; }));
  ASSERT_FALSE(w.game().gameFinished);
  w.world().stepFrames(1);
  ASSERT_GT(human(w).activeBalls, 0);
  EXPECT_FALSE(w.menu().winMenu->activeSelf()) << "waits for the balls still flying";
  // A later ball's push that reaches the AI's end (the balls themselves end in the AI's net
  // area before they get that far, so the push is made by hand).
  arena(w).MoveCentralBar(100);
  w.world().stepFrames(1);
  EXPECT_TRUE(w.menu().winMenu->activeSelf());
  EXPECT_GT(human(w).activeBalls + human(w).ballNumber, 0) << "the rest of the volley is still to end";
}

TEST(MatchFlow, ABallThatNeverEndsHoldsTheWinScreenBackOnlyAsLongAsAFlight) {
  GameWorld w;
  startMatch(w);
  ia(w).FreezeState(true);
  // A human ball that will not end by itself: its flight is over and it stands where it is, out
  // of every net, as a ball held against an obstacle does once the match has stopped its timers.
  Ball& held = human(w).CreateBall({3, -1, 0}, {0, 1, 0});
  held.deathTimer = 0;
  arena(w).MoveCentralBar(netY(ia(w)) + 0.05f - bar(w).position().y);  // a win short of the AI's end
  ASSERT_FALSE(w.game().gameOn);
  ASSERT_FALSE(w.game().gameFinished);
  w.world().stepSeconds(GameManager::kLongestWinWait - 0.5);
  EXPECT_FALSE(w.menu().winMenu->activeSelf()) << "still waiting for the ball";
  EXPECT_EQ(human(w).activeBalls, 1);
  w.world().stepSeconds(1);
  EXPECT_TRUE(w.menu().winMenu->activeSelf()) << "the wait for the last ball is bounded";
  EXPECT_EQ(w.sdk().count("OnGameFinished"), 1);
}

TEST(MatchFlow, EachEndScreenGoesBackToAFreshMainScreenAfterAskingForAnInterstitial) {
  for (const bool win : {true, false}) {
    SCOPED_TRACE(win ? "win screen continue" : "lose screen restart");
    GameWorld w;
    startMatch(w);
    arena(w).MoveCentralBar(win ? 100.0f : -100.0f);
    if (win) arena(w).MoveCentralBar(1);  // at the AI's end: the win screen opens
    w.world().stepFrames(1);
    if (win) w.world().stepSeconds(MenuManager::kWinButtonsDelay + MenuManager::kWinButtonsPopSeconds);
    const std::string button = win ? kWinContinue : kLoseRestart;
    ASSERT_TRUE(w.node(button).activeInHierarchy());
    const size_t before = w.sdk().calls.size();
    w.tapNode(button);

    std::vector<std::string> after;
    for (size_t i = before; i < w.sdk().calls.size(); ++i) after.push_back(w.sdk().calls[i].name);
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.front(), "ShowInterstitial") << "asked before the restart";
    EXPECT_EQ(w.sdk().callsNamed("ShowInterstitial").back().args, (Args{"false", "none"}));
    EXPECT_EQ(w.sdk().count("ShowInterstitial"), 1);
    EXPECT_TRUE(w.menu().mainMenu->activeSelf());
    EXPECT_TRUE(w.menu().closingScreen(*(win ? w.menu().winMenu : w.menu().loseMenu)));
    w.world().stepSeconds(0.5);  // the end screen leaves over the main screen
    EXPECT_FALSE(w.menu().winMenu->activeSelf());
    EXPECT_FALSE(w.menu().loseMenu->activeSelf());
    EXPECT_EQ(bar(w).position(), engine::Vec3(0, 0, 0));
    EXPECT_EQ(arena(w).actualLevel->node().name(), win ? "Level2" : "Level1");
    EXPECT_FALSE(w.game().gameOn);
  }
}

TEST(MatchFlow, TakingTheLastChanceOfferFreezesTheAIAndEndsTheSlowMotionAtOnce) {
  GameWorld w({}, [](FakePublisherSdk& sdk) { sdk.rewardedAvailable = true; });
  GameManager& gm = w.game();
  engine::Time& time = w.scene().time();
  const float step = w.pref().defaulFixedDeltaTime;
  gm.packRV = true;
  gm.middleGameTime = 1000;  // no bubble offer
  startMatch(w);
  placeBar(w, netY(human(w)) + 0.5f);
  w.world().stepFrames(1);
  ASSERT_FLOAT_EQ(time.timeScale(), 0.1f);
  EXPECT_FLOAT_EQ(time.fixedDeltaTime(), step * 0.1f);
  EXPECT_TRUE(w.node(kFreezeButton).activeInHierarchy());

  w.world().stepSeconds(1);  // one real second into the offer
  EXPECT_FLOAT_EQ(time.timeScale(), 0.1f);
  w.tapNode(kFreezeButton);
  EXPECT_EQ(w.sdk().callsNamed("ShowRewardedVideo").back().args, (Args{"Freeze"}));
  EXPECT_TRUE(ia(w).freeze);
  EXPECT_FLOAT_EQ(time.timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(time.fixedDeltaTime(), step);
  EXPECT_TRUE(w.menu().closingScreen(*w.node(kFreezeButton).parent()));
  const int videos = w.sdk().count("ShowRewardedVideo");
  w.tapNode(kFreezeButton);  // the leaving offer takes a second tap and asks for nothing
  EXPECT_EQ(w.sdk().count("ShowRewardedVideo"), videos);

  // The offer's own restore, three real seconds on, changes nothing more; it is not made again.
  w.world().stepSeconds(3.5);
  EXPECT_FLOAT_EQ(time.timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(time.fixedDeltaTime(), step);
  EXPECT_FALSE(w.node(kFreezeButton).activeInHierarchy());
  EXPECT_TRUE(gm.gameOn);
  // The AI thaws by itself after 15 s of match time.
  w.world().stepSeconds(12);
  EXPECT_FALSE(ia(w).freeze);
}

// Human balls fired over `seconds` without touching the screen.
int ballsFiredUntouched(GameWorld& w, double seconds) {
  int fired = 0;
  for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
    const int before = human(w).activeBalls;
    w.world().stepFrames(1);
    fired += std::max(0, human(w).activeBalls - before);
  }
  return fired;
}

TEST(MatchFlow, TheRewardedContinuousBoostLastsExactlyOneMatch) {
  GameWorld w({}, [](FakePublisherSdk& sdk) { sdk.rewardedAvailable = true; });
  GameManager& gm = w.game();
  gm.packRV = true;
  gm.RestartForGame();  // the main screen with the boost's button
  w.world().stepFrames(1);
  ASSERT_TRUE(w.node(kContinuousButton).activeInHierarchy());
  w.tapNode(kContinuousButton);
  EXPECT_EQ(w.sdk().callsNamed("ShowRewardedVideo").back().args, (Args{"Continuous"}));
  EXPECT_TRUE(gm.continuousShooting);
  EXPECT_TRUE(gm.continuousOnce);
  EXPECT_FALSE(w.node(kContinuousButton).activeSelf());
  EXPECT_FALSE(gm.gameOn) << "the button's tap starts no match";

  startMatch(w);
  EXPECT_GE(ballsFiredUntouched(w, 1.0), 4) << "five balls a second with no touch";
  arena(w).MoveCentralBar(-100);
  ASSERT_TRUE(w.menu().loseMenu->activeSelf());
  w.tapNode(kLoseRestart);
  EXPECT_FALSE(gm.continuousShooting);
  EXPECT_FALSE(gm.continuousOnce);

  startMatch(w);
  EXPECT_EQ(ballsFiredUntouched(w, 1.0), 0) << "back to volleys fired by releasing the aim";
  fireVolley(w);
  EXPECT_GE(ballsFiredUntouched(w, 1.0), 1);
}

TEST(MatchFlow, AnArmedHumanBallOnTheBarAsksForOneMidGameInterstitialThatPausesTheMatch) {
  GameWorld w({}, [](FakePublisherSdk& sdk) { sdk.holdCompletions = true; });
  GameManager& gm = w.game();
  engine::Time& time = w.scene().time();
  gm.interstitialMidGame = true;
  startMatch(w);
  ia(w).FreezeState(true);
  fireVolley(w);
  EXPECT_EQ(gm.showAdMidGame, 1) << "the release arms it";
  const float start = bar(w).position().y;
  ASSERT_TRUE(runUntil(w, [&] { return w.sdk().count("ShowInterstitial") > 0; }, 600));
  EXPECT_GT(bar(w).position().y, start) << "asked by the ball that pushed the bar";
  EXPECT_EQ(w.sdk().callsNamed("ShowInterstitial")[0].args, (Args{"false", "none"}));
  EXPECT_EQ(gm.showAdMidGame, 0);
  EXPECT_FLOAT_EQ(time.timeScale(), 0.0f);
  EXPECT_FLOAT_EQ(time.fixedDeltaTime(), w.pref().defaulFixedDeltaTime) << "only the time scale changes";

  // Paused: nothing moves until the advert closes.
  const float paused = bar(w).position().y;
  const int flying = human(w).activeBalls;
  w.world().stepSeconds(2);
  EXPECT_FLOAT_EQ(bar(w).position().y, paused);
  EXPECT_EQ(human(w).activeBalls, flying);
  w.sdk().completeInterstitial();
  EXPECT_FLOAT_EQ(time.timeScale(), 1.0f);

  // The rest of the volley reaches the bar without asking again.
  w.world().stepSeconds(3);
  EXPECT_GT(bar(w).position().y, paused);
  EXPECT_EQ(w.sdk().count("ShowInterstitial"), 1);
}

TEST(MatchFlow, AnAIBallOnTheBarNeverAsksForTheMidGameInterstitial) {
  GameWorld w;
  GameManager& gm = w.game();
  gm.interstitialMidGame = true;
  startMatch(w);
  human(w).FreezeState(true);
  gm.showAdMidGame = 1;  // armed, as by an earlier release
  ASSERT_TRUE(runUntil(w, [&] { return bar(w).position().y < 0; }));
  EXPECT_EQ(w.sdk().count("ShowInterstitial"), 0);
  EXPECT_EQ(gm.showAdMidGame, 1);
  EXPECT_FLOAT_EQ(w.scene().time().timeScale(), 1.0f);
}

TEST(MatchFlow, WithTheAdaptiveAIThePresentationLeadsIntoTheMatch) {
  GameWorld w;
  w.game().AdaptiveAI = true;
  w.tapEmpty();
  ASSERT_TRUE(runUntil(w, [&] { return w.game().gameOn; }, 240));
  EXPECT_EQ(w.sdk().count("OnGameStarted"), 1);
  EXPECT_TRUE(w.menu().gameMenu->activeSelf());
}

TEST(MatchFlow, TheBubbleOfferIsMadeOnceAMatchAfterTheMiddleOfTheMatch) {
  GameWorld w;
  GameManager& gm = w.game();
  gm.packRV = true;
  gm.middleGameTime = 2;
  startMatch(w);
  w.world().stepSeconds(1.3);
  EXPECT_FALSE(gm.multiRVShowed);
  w.world().stepSeconds(0.3);
  EXPECT_TRUE(gm.multiRVShowed);
  ASSERT_TRUE(gm.bubbleGameobject);
  EXPECT_EQ(gm.bubbleGameobject->node().parent(), &arena(w).actualLevel->node()) << "the bubble lives under the level";
  w.world().stepSeconds(0.5);
  EXPECT_TRUE(gm.multiRVShowed) << "one bubble a match";
  arena(w).MoveCentralBar(-100);
  w.tapNode(kLoseRestart);
  EXPECT_FALSE(gm.multiRVShowed) << "cleared for the next match";
  w.world().stepFrames(1);
  EXPECT_FALSE(gm.bubbleGameobject) << "gone with the level it flew over";
}

TEST(MatchFlow, TheBotContinuesAfterAWinAndAfterALossAndCountsBoth) {
  GameWorld w;
  auto* bot = w.scene().createNode("AutoPlayer")->addComponent<AutoPlayer>(4);
  const auto nextMatch = [&](int number) {
    ASSERT_TRUE(runUntil(w, [&] { return w.game().gameOn; }, 600));
    EXPECT_EQ(bot->matchesStarted(), number);
  };
  nextMatch(1);
  arena(w).MoveCentralBar(100);
  arena(w).MoveCentralBar(1);  // at the AI's end: the win screen
  ASSERT_TRUE(runUntil(w, [&] { return w.menu().winMenu->activeSelf(); }, 10));
  nextMatch(2);
  EXPECT_EQ(w.sdk().count("ShowInterstitial"), 1) << "through the continue button";
  arena(w).MoveCentralBar(-100);
  ASSERT_TRUE(w.menu().loseMenu->activeSelf());
  nextMatch(3);
  EXPECT_EQ(bot->matchesWon(), 1);
  EXPECT_EQ(bot->matchesLost(), 1);
  EXPECT_EQ(w.game().level, 2);
}

}  // namespace
