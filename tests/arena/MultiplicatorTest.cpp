// The gates as far as the layout needs them: hidden by the level at once, shown and hidden
// again with a quarter-second scale tween under the gate's own id, the trigger switched at once,
// and a tier's material, power and label.
#include <gtest/gtest.h>

#include "arena/Level.h"
#include "arena/LevelManager.h"
#include "arena/Multiplicator.h"
#include "engine/Collider2D.h"
#include "engine/Node.h"
#include "engine/PhysicsWorld.h"
#include "engine/ShapeRenderer.h"
#include "engine/TextLabel3D.h"
#include "engine/TweenManager.h"
#include "game/GameManager.h"
#include "game/PrefAndConst.h"
#include "support/GameWorld.h"

namespace {

using engine::Vec3;

TEST(Gate, ShowAndHideSwitchTheTriggerAtOnceAndTweenTheScale) {
  support::GameWorld w;
  Level& level = *w.game().levelManager->actualLevel;
  Multiplicator& gate = *level.allLinesMultiplicator[0].multiplicators[0];
  const float h = level.allLinesMultiplicator[0].heigh;
  const auto found = [&] { return w.scene().physics().overlapBox({0, h}, {10, 0.1f}, 0, w.pref().multiLayer); };
  EXPECT_EQ(gate.node().localScale(), Vec3(0, 0, 0));
  EXPECT_TRUE(found().empty());

  gate.ActivateMultiplicator();
  EXPECT_TRUE(gate.colid->enabled());
  EXPECT_TRUE(w.scene().tweens().isTweening("MultiScale" + std::to_string(gate.node().instanceId())));
  w.world().stepSeconds(0.1);
  const float growing = gate.node().localScale().x;
  EXPECT_GT(growing, 0);
  EXPECT_LT(growing, 1);
  // Hidden while still growing: shrinks from where it is, trigger off at once.
  gate.DeactivateMultiplicator(false);
  EXPECT_FALSE(gate.colid->enabled());
  w.world().stepFrames(1);
  EXPECT_LE(gate.node().localScale().x, growing);
  EXPECT_GT(gate.node().localScale().x, 0);
  w.world().stepSeconds(0.3);
  EXPECT_EQ(gate.node().localScale(), Vec3(0, 0, 0));

  gate.ActivateMultiplicator();
  w.world().stepSeconds(0.3);
  EXPECT_EQ(gate.node().localScale(), Vec3(1, 1, 1));
  w.world().stepFrames(1);  // the physics sees it again at its full size
  ASSERT_EQ(found().size(), 1u);
  EXPECT_EQ(found()[0].get(), gate.colid.get());
  gate.DeactivateMultiplicator(true);
  EXPECT_EQ(gate.node().localScale(), Vec3(0, 0, 0));
  EXPECT_FALSE(w.scene().tweens().isTweening("MultiScale" + std::to_string(gate.node().instanceId())));
}

TEST(Gate, ATierGivesItsMaterialPowerAndLabel) {
  support::GameWorld w;
  Multiplicator& gate = *w.game().levelManager->actualLevel->allLinesMultiplicator[1].multiplicators[0];
  const auto& tiers = w.pref().mutiplicatorsData;
  for (int i = 0; i < static_cast<int>(tiers.size()); ++i) {
    gate.SetValue(i);
    EXPECT_EQ(gate.id, i);
    EXPECT_EQ(gate.power, tiers[i].ballAdded);
    EXPECT_EQ(gate.valueText->text(), "x" + std::to_string(tiers[i].ballAdded + 1));
    EXPECT_EQ(gate.skin->material().color, tiers[i].material->color);
  }
}

}  // namespace
