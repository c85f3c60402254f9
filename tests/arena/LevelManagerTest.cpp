// The level manager on the real level layouts: which layout a level uses, rebuilding the level,
// and the central bar's moves and the "Height" it writes.
#include <gtest/gtest.h>

#include "arena/ArenaRig.h"
#include "arena/Level.h"
#include "arena/LevelManager.h"
#include "engine/core/Node.h"
#include "engine/render/ShapeRenderer.h"

namespace {

using arena_test::ArenaRig;

TEST(LevelManagerChoice, LevelNumberPicksTemplatesInTurnUnlessOneIsForced) {
  ArenaRig rig;
  struct Case {
    int forced, level, expected;
  };
  const Case cases[] = {{-1, 1, 0}, {-1, 5, 4}, {-1, 6, 0}, {-1, 12, 1}, {2, 1, 2}, {2, 6, 2}, {2, 9, 2}, {0, 3, 0}};
  for (const Case& c : cases) {
    rig.levels->forcedLevel = c.forced;
    rig.game->level = c.level;
    rig.levels->CreateLevel();
    ASSERT_TRUE(rig.levels->actualLevel);
    EXPECT_EQ(rig.levels->actualLevel->node().name(), "Level" + std::to_string(c.expected + 1))
        << "forcedLevel " << c.forced << ", level " << c.level;
  }
}

TEST(LevelManagerChoice, NewLevelReplacesTheOldOneAtOnce) {
  ArenaRig rig;
  rig.levels->CreateLevel();
  const engine::Ref<engine::Node> first(&rig.levels->actualLevel->node());
  const engine::Ref<Multiplicator> oldGate = rig.levels->actualLevel->allLinesMultiplicator[0].multiplicators[0];
  rig.game->level = 2;
  rig.levels->CreateLevel();
  // Gone inside the call, not at the end of the frame: the new level's line search cannot meet it.
  EXPECT_FALSE(first);
  EXPECT_FALSE(oldGate);
  int levelsInScene = 0;
  for (const auto& n : rig.world.scene().root().children()) levelsInScene += n->getComponent<Level>() != nullptr;
  EXPECT_EQ(levelsInScene, 1);
  for (const MultiplicatorLine& line : rig.levels->actualLevel->allLinesMultiplicator)
    for (const auto& gate : line.multiplicators) EXPECT_TRUE(gate->node().isDescendantOf(rig.levels->actualLevel->node()));
}

TEST(LevelManagerRestart, EmptiesBagsBuildsLevelCentresBarHidesEffects) {
  ArenaRig rig;
  engine::Node* winFx = rig.world.scene().createNode("WinFx");
  engine::Node* freezeFx = rig.world.scene().createNode("FreezeFx");
  rig.levels->winFx = winFx;
  rig.levels->freezeFx = freezeFx;
  rig.human->multiplicatorAvaible = {0, 1, 1};
  rig.ai->multiplicatorAvaible = {2};
  rig.bar->setPosition({0, 3.5f, 0});
  rig.levels->RestartForGame();
  EXPECT_TRUE(rig.human->multiplicatorAvaible.empty());
  EXPECT_TRUE(rig.ai->multiplicatorAvaible.empty());
  ASSERT_TRUE(rig.levels->actualLevel);
  EXPECT_EQ(rig.bar->position(), engine::Vec3(0, 0, 0));
  EXPECT_FALSE(winFx->activeSelf());
  EXPECT_FALSE(freezeFx->activeSelf());
}

TEST(LevelManagerInitialisation, MarksOnlyTheTopShooterAsTheAI) {
  ArenaRig rig;
  rig.levels->Initialisation();
  EXPECT_TRUE(rig.ai->isIA);
  EXPECT_FALSE(rig.human->isIA);
}

// Every renderer whose colour splits at the bar: the layout's skin and all its obstacles.
std::vector<engine::ShapeRenderer*> heightRenderers(Level& level) {
  std::vector<engine::ShapeRenderer*> out{level.skin.get()};
  for (auto& r : level.allObstacle) out.push_back(r.get());
  return out;
}

TEST(CentralBar, ClampedAtBothSpawnPointsAndFinishesOnlyAtTheAIs) {
  ArenaRig rig;
  rig.levels->RestartForGame();
  rig.levels->MoveCentralBar(-100);
  EXPECT_FLOAT_EQ(rig.bar->position().y, -8.5f);
  EXPECT_FALSE(rig.game->gameFinished);
  rig.levels->MoveCentralBar(2.25f);
  EXPECT_FLOAT_EQ(rig.bar->position().y, -6.25f);
  EXPECT_FALSE(rig.game->gameFinished);
  rig.levels->MoveCentralBar(100);
  EXPECT_FLOAT_EQ(rig.bar->position().y, 8.5f);
  EXPECT_TRUE(rig.game->gameFinished);
  // Only the y moves.
  EXPECT_EQ(rig.bar->position().x, 0);
  EXPECT_EQ(rig.bar->position().z, 0);
}

TEST(CentralBar, EveryPushWritesHeightOnSkinAndObstaclesEvenAPushOfZero) {
  ArenaRig rig;
  rig.levels->RestartForGame();
  Level& level = *rig.levels->actualLevel;
  ASSERT_GT(level.allObstacle.size(), 4u);  // the four walls and the layout's own obstacles
  rig.levels->MoveCentralBar(1.5f);
  for (engine::ShapeRenderer* r : heightRenderers(level)) EXPECT_FLOAT_EQ(r->material().getFloat("Height", -1), 1.5f);
  for (engine::ShapeRenderer* r : heightRenderers(level)) r->material().setFloat("Height", 42);
  rig.levels->MoveCentralBar(0);
  for (engine::ShapeRenderer* r : heightRenderers(level)) {
    EXPECT_FLOAT_EQ(r->material().getFloat("Height", -1), 1.5f);
    // Each renderer splits its own colour at the bar: blue for the human below, red above.
    ASSERT_TRUE(r->material().splitHeight().has_value());
    EXPECT_FLOAT_EQ(*r->material().splitHeight(), 1.5f);
    EXPECT_GT(r->material().color.b, r->material().color.r);
    EXPECT_GT(r->material().colorAbove.r, r->material().colorAbove.b);
  }
}

TEST(CentralBar, PushesWithoutARunningMatchTestNothing) {
  ArenaRig rig;
  rig.levels->RestartForGame();
  rig.game->gameOn = false;
  // Far past both nets: with no match running neither outcome is called (this rig has no screens,
  // so a call would not go unnoticed).
  rig.levels->MoveCentralBar(-8.0f);
  rig.levels->MoveCentralBar(16.0f);
  EXPECT_FLOAT_EQ(rig.bar->position().y, 8.0f);
}

TEST(CentralBar, ExactlyAtANetDecidesNothing) {
  ArenaRig rig;
  rig.levels->RestartForGame();
  rig.game->gameOn = true;
  rig.levels->MoveCentralBar(-7.5f);  // on the human's net
  rig.levels->MoveCentralBar(15.0f);  // on the AI's net
  EXPECT_FLOAT_EQ(rig.bar->position().y, 7.5f);
  EXPECT_TRUE(rig.game->gameOn);
  rig.game->gameOn = false;
}

TEST(HeightRounding, HundredthsWithHalvesToEvenOnTheFloatProduct) {
  struct Case {
    float y, expected;
  };
  // 1.125 and 0.125 are exact in binary: their products are true halves and go to the even
  // neighbour. 1.135f is 1.13499999..., but its product rounds to 113.5 in float, a half too:
  // the rounding is defined on the float product, so it gives 1.14 (in double it would be 1.13).
  const Case cases[] = {{1.125f, 1.12f}, {1.135f, 1.14f}, {0.125f, 0.12f}, {-1.125f, -1.12f}, {-1.135f, -1.14f},
                        {2.675f, 2.68f}, {1.121f, 1.12f}, {1.118f, 1.12f}, {3.0f, 3.0f},    {-0.004f, 0.0f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(LevelManager::RoundHeight(c.y), c.expected) << "y = " << c.y;
}

}  // namespace
