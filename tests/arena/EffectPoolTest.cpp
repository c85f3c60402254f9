// The level's effects are kept for reuse: a played-out copy waits on the pool's shelf and comes
// back as a fresh copy would (new instance numbers, its template's settings, emitting again),
// and the copies a level takes with it are forgotten.
#include <gtest/gtest.h>

#include <vector>

#include "arena/Level.h"
#include "arena/LevelManager.h"
#include "engine/core/Node.h"
#include "engine/render/ParticleBurst.h"
#include "game/GameManager.h"
#include "game/PrefAndConst.h"
#include "support/GameWorld.h"

namespace {

using engine::Vec3;

std::vector<engine::ParticleBurst*> burstsOf(engine::Node& fx) {
  std::vector<engine::ParticleBurst*> out;
  fx.getComponentsInChildren(out, true);
  return out;
}

TEST(EffectPool, APlayedOutEffectComesBackAsAFreshCopy) {
  support::GameWorld w;
  LevelManager& levels = *w.game().levelManager;
  const engine::TemplateRef& sparks = w.pref().multiFx;
  ASSERT_TRUE(sparks);
  engine::Node* first = levels.PlayEffect(sparks, {1, 2, 0});
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->isDescendantOf(levels.actualLevel->node()));
  const engine::Ref<engine::Node> firstRef(first);
  const int firstId = first->instanceId();
  const std::vector<engine::ParticleBurst*> bursts = burstsOf(*first);
  ASSERT_EQ(bursts.size(), 2u);
  const auto templateColors = bursts[1]->settings().colors;
  bursts[1]->settings().colors = {{1, 0, 0, 1}};  // as a gate tints its sparks
  w.world().stepFrames(1);
  EXPECT_GT(bursts[0]->aliveCount(), 0);

  // A second play while the first still runs is a new copy.
  engine::Node* second = levels.PlayEffect(sparks, {0, 0, 0});
  EXPECT_NE(second, first);
  const engine::Ref<engine::Node> secondRef(second);
  w.world().stepSeconds(1.0);
  EXPECT_EQ(levels.effectPool.KeptCount(), 2);

  engine::Node* again = levels.PlayEffect(sparks, {3, -1, 0});
  ASSERT_TRUE(again == first || again == second);
  EXPECT_FALSE(again == first ? firstRef : secondRef) << "references to the old copy read as none";
  EXPECT_EQ(levels.effectPool.KeptCount(), 1);
  EXPECT_LT(again->instanceId(), 0);
  EXPECT_NE(again->instanceId(), firstId);
  EXPECT_TRUE(again->activeInHierarchy());
  EXPECT_TRUE(again->isDescendantOf(levels.actualLevel->node()));
  EXPECT_EQ(again->position(), Vec3(3, -1, 0));
  const std::vector<engine::ParticleBurst*> revived = burstsOf(*again);
  EXPECT_EQ(revived[1]->settings().colors, templateColors) << "the template's settings, not the last play's";
  w.world().stepFrames(1);
  for (const engine::ParticleBurst* b : revived) EXPECT_GT(b->aliveCount(), 0) << "it emits again";
  w.world().stepSeconds(1.0);
  EXPECT_EQ(levels.effectPool.KeptCount(), 2);

  // A copy that is running when its level goes goes with it; kept ones stay for the next level.
  levels.PlayEffect(sparks, {0, 0, 0});
  levels.CreateLevel();
  engine::Node* next = levels.PlayEffect(sparks, {0, 0, 0});
  EXPECT_TRUE(next->isDescendantOf(levels.actualLevel->node()));
  EXPECT_EQ(levels.effectPool.KeptCount(), 0);
  w.world().stepSeconds(1.0);
  EXPECT_EQ(levels.effectPool.KeptCount(), 1);
}

TEST(EffectPool, TheLastMadeOfTheKeptCopiesPlaysNext) {
  support::GameWorld w;
  LevelManager& levels = *w.game().levelManager;
  const engine::TemplateRef& sparks = w.pref().multiFx;
  ASSERT_TRUE(sparks);
  // Three at once, each its own copy; once played out, they come back newest first.
  std::vector<engine::Node*> made;
  for (int i = 0; i < 3; ++i) made.push_back(levels.PlayEffect(sparks, {0, 0, 0}));
  w.world().stepSeconds(1.0);
  ASSERT_EQ(levels.effectPool.KeptCount(), 3);
  EXPECT_EQ(levels.PlayEffect(sparks, {0, 0, 0}), made[2]);
  EXPECT_EQ(levels.PlayEffect(sparks, {0, 0, 0}), made[1]);
  // Put back after the oldest, the newer ones still play before it.
  w.world().stepSeconds(1.0);
  EXPECT_EQ(levels.PlayEffect(sparks, {0, 0, 0}), made[2]);
  EXPECT_EQ(levels.PlayEffect(sparks, {0, 0, 0}), made[1]);
  EXPECT_EQ(levels.PlayEffect(sparks, {0, 0, 0}), made[0]);
  EXPECT_EQ(levels.effectPool.KeptCount(), 0);
}

}  // namespace
