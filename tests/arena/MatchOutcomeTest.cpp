// The arena in the real game scene: the level the saved level number builds, and how pushes of
// the central bar decide a running match.
#include <gtest/gtest.h>

#include "arena/Level.h"
#include "arena/LevelManager.h"
#include "engine/core/MemoryStore.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ShapeRenderer.h"
#include "game/GameManager.h"
#include "game/PrefAndConst.h"
#include "shooters/Player.h"
#include "support/GameWorld.h"
#include "ui/MenuManager.h"

namespace {

using support::GameWorld;

float barY(GameWorld& w) { return w.game().levelManager->centralBar->node().position().y; }

TEST(ArenaInGame, TheSavedLevelChoosesTheLayoutAndTheMatchStartsWithTheBarAtTheOrigin) {
  struct Case {
    int level;
    const char* layout;
  };
  for (const Case c : {Case{1, "Level1"}, Case{5, "Level5"}, Case{7, "Level2"}}) {
    GameWorld w([&](engine::MemoryStore& s) { s.setInt("Level", c.level); });
    LevelManager& lm = *w.game().levelManager;
    ASSERT_TRUE(lm.actualLevel);
    EXPECT_EQ(lm.actualLevel->node().name(), c.layout) << "level " << c.level;
    EXPECT_EQ(lm.centralBar->node().position(), engine::Vec3(0, 0, 0));
    EXPECT_EQ(lm.centralBar->node().tag(), "Central");
    EXPECT_TRUE(lm.iaScript->isIA);
    EXPECT_FALSE(lm.playerScript->isIA);
    // Human below, AI above; each net between its spawn point and the origin.
    EXPECT_LT(lm.playerScript->spawnPoint->position().y, lm.playerScript->filet->position().y);
    EXPECT_LT(lm.playerScript->filet->position().y, 0);
    EXPECT_GT(lm.iaScript->filet->position().y, 0);
    EXPECT_LT(lm.iaScript->filet->position().y, lm.iaScript->spawnPoint->position().y);
  }
}

TEST(ArenaInGame, PastTheHumansNetLosesOnceAndLatePushesGoOnToTheSpawnPoint) {
  GameWorld w;
  LevelManager& lm = *w.game().levelManager;
  w.tapEmpty();
  ASSERT_TRUE(w.game().gameOn);
  const float net = lm.playerScript->filet->position().y;
  lm.MoveCentralBar(net);  // exactly on the net: nothing yet
  EXPECT_TRUE(w.game().gameOn);
  const int eloBefore = w.game().elo;
  lm.MoveCentralBar(-0.01f);
  EXPECT_FALSE(w.game().gameOn);
  EXPECT_TRUE(w.menu().loseMenu->activeSelf());
  EXPECT_EQ(w.game().elo, eloBefore + w.pref().eloLoss);
  // The AI's balls still in flight push the bar on, with no second outcome.
  lm.MoveCentralBar(-5);
  EXPECT_FLOAT_EQ(barY(w), lm.playerScript->spawnPoint->position().y);
  EXPECT_EQ(w.game().elo, eloBefore + w.pref().eloLoss);
  EXPECT_FALSE(w.game().gameFinished);
}

TEST(ArenaInGame, PastTheAIsNetWinsAndTheAIsEndLetsTheWinScreenOpen) {
  GameWorld w;
  LevelManager& lm = *w.game().levelManager;
  w.tapEmpty();
  const int level = w.game().level;
  lm.MoveCentralBar(lm.iaScript->filet->position().y);
  EXPECT_TRUE(w.game().gameOn);
  lm.MoveCentralBar(0.5f);
  EXPECT_FALSE(w.game().gameOn);
  EXPECT_EQ(w.store().getInt("Level", 0), level + 1);
  w.world().stepFrames(2);
  EXPECT_FALSE(w.menu().winMenu->activeSelf());  // waits for the bar to reach the AI's end
  lm.MoveCentralBar(5);
  EXPECT_TRUE(w.game().gameFinished);
  w.world().stepFrames(2);
  EXPECT_TRUE(w.menu().winMenu->activeSelf());
}

TEST(ArenaInGame, APushOfZeroStillRunsTheTest) {
  GameWorld w;
  LevelManager& lm = *w.game().levelManager;
  w.tapEmpty();
  // Placed past the net by hand: only a push (here of nothing, a frozen owner's) tests it.
  lm.centralBar->node().setPosition({0, lm.playerScript->filet->position().y - 0.5f, 0});
  EXPECT_TRUE(w.game().gameOn);
  lm.MoveCentralBar(0);
  EXPECT_FALSE(w.game().gameOn);
  EXPECT_TRUE(w.menu().loseMenu->activeSelf());
  EXPECT_FLOAT_EQ(lm.actualLevel->skin->material().getFloat("Height", 99), lm.playerScript->filet->position().y - 0.5f);
}

TEST(ArenaInGame, ARestartBuildsTheNextLayoutAndPutsTheBarBack) {
  GameWorld w;
  LevelManager& lm = *w.game().levelManager;
  w.tapEmpty();
  lm.MoveCentralBar(100);  // a win: level 2 next
  w.world().stepFrames(2);
  const engine::Ref<Level> old = lm.actualLevel;
  w.game().ReturnToMainMenuAndRestartGame();
  EXPECT_FALSE(old);
  ASSERT_TRUE(lm.actualLevel);
  EXPECT_EQ(lm.actualLevel->node().name(), "Level2");
  EXPECT_EQ(lm.centralBar->node().position(), engine::Vec3(0, 0, 0));
}

}  // namespace
