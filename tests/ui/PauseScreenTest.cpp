// The pause screen over the shipped game scene: Escape, P and focus loss open it and stop the
// match where it stands (the game's time scale untouched); it resumes where it stopped or leaves
// the match for the main screen.
#include <gtest/gtest.h>

#include "arena/LevelManager.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "game/GameManager.h"
#include "shooters/Player.h"
#include "support/GameWorld.h"
#include "ui/MenuManager.h"
#include "ui/PauseScreen.h"

namespace {

using support::GameWorld;

// The pause screen hangs under /Foreground, so it is reached with foregroundNode and
// tapForeground, not with node and tapNode.
constexpr const char* kPause = "/Foreground/PauseScreen";

// Leaves the world in a running match with balls out. Press and release make one shot, and the
// half second after it lets the balls leave the cannon. The ASSERT inside needs a function
// returning void.
void startMatchAndFire(GameWorld& w) {
  w.tapEmpty();
  ASSERT_TRUE(w.game().gameOn);
  w.world().stepSeconds(0.6);
  w.world().press({540, 900});
  w.world().release();
  w.world().stepSeconds(0.5);
}

TEST(PauseScreen, EscapePAndFocusLossStopTheMatchClockWhichResumesWhereItStopped) {
  // Each way of pausing gets a fresh world, so none inherits a match already paused or resumed.
  for (const char* how : {"escape", "p", "focus"}) {
    SCOPED_TRACE(how);
    GameWorld w;
    startMatchAndFire(w);
    GameManager& gm = w.game();
    Player& human = *gm.levelManager->playerScript;
    ASSERT_GT(human.activeBalls, 0);

    if (std::string(how) == "focus") {
      // Focus loss is reported to the input alone, so a frame must be stepped before the game acts
      // on it.
      w.world().input().loseFocus();
      w.world().stepFrames(1);
    } else {
      w.world().pressKey(how);
    }
    ASSERT_TRUE(w.foregroundNode(kPause).activeSelf());
    EXPECT_TRUE(w.world().stage().paused());
    // These values are taken while already paused and compared after 5 s of stepping, so any part
    // of the match that still ran would show.
    const float matchTime = gm.gameTime;
    const double clock = w.scene().time().time();
    const engine::Vec3 bar = gm.levelManager->centralBar->node().position();
    const int balls = human.activeBalls;
    w.world().stepSeconds(5);
    EXPECT_FLOAT_EQ(gm.gameTime, matchTime);
    EXPECT_DOUBLE_EQ(w.scene().time().time(), clock);
    EXPECT_EQ(gm.levelManager->centralBar->node().position(), bar);
    EXPECT_EQ(human.activeBalls, balls);
    EXPECT_FLOAT_EQ(w.scene().time().timeScale(), 1.0f) << "the game's time scale is not the pause";

    w.tapForeground("/Foreground/PauseScreen/Resume");
    EXPECT_FALSE(w.foregroundNode(kPause).activeSelf());
    // One frame after resuming, the match clock must have gained 1/60 s, about 0.0167. Had the
    // paused 5 s been made up, it would be ahead by that much instead.
    w.world().stepFrames(1);
    EXPECT_NEAR(gm.gameTime, matchTime + 1.0f / 60, 1e-4) << "resumed where it stopped";
    EXPECT_TRUE(gm.gameOn);
  }
}

TEST(PauseScreen, TheSameKeyResumesAndTapsOnThePauseScreenNeverReachTheGame) {
  GameWorld w;
  w.world().pressKey("escape");
  ASSERT_TRUE(w.foregroundNode(kPause).activeSelf());
  w.tapEmpty();  // on the dimmed screen, where the main screen would start a match
  EXPECT_FALSE(w.game().gameOn);
  w.world().pressKey("escape");
  EXPECT_FALSE(w.foregroundNode(kPause).activeSelf());
  w.tapEmpty();
  EXPECT_TRUE(w.game().gameOn);
}

TEST(PauseScreen, BackToTheMainScreenLeavesTheMatchWithoutAnOutcome) {
  GameWorld w;
  startMatchAndFire(w);
  // Coins and level are noted before leaving, because a win or a loss booked on the way out would
  // be the likely thing to change them.
  const int coins = w.game().monay, level = w.game().level;
  w.world().pressKey("p");
  w.tapForeground("/Foreground/PauseScreen/MainMenu");
  EXPECT_FALSE(w.foregroundNode(kPause).activeSelf());
  EXPECT_FALSE(w.game().gameOn);
  EXPECT_TRUE(w.menu().mainMenu->activeSelf());
  EXPECT_EQ(w.game().monay, coins);
  EXPECT_EQ(w.game().level, level);
  EXPECT_EQ(w.sdk().count("ShowInterstitial"), 0) << "pausing is not punished with an advert";
  EXPECT_EQ(w.sdk().count("OnGameFinished"), 0);
  w.world().stepSeconds(1);
  EXPECT_EQ(w.game().levelManager->playerScript->activeBalls, 0) << "the old match's balls are gone";
  w.tapEmpty();
  EXPECT_TRUE(w.game().gameOn) << "a new match starts as usual";
}

}  // namespace
