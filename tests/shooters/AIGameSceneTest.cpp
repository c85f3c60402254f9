// The adaptive AI in the shipped game scene: its path estimate sees the scene's gates through
// the tuned layer masks, and its first turn searches its candidates and fires.
#include <gtest/gtest.h>

#include <vector>

#include "arena/Level.h"
#include "arena/LevelManager.h"
#include "arena/Multiplicator.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "game/GameManager.h"
#include "game/PrefAndConst.h"
#include "shooters/Ball.h"
#include "shooters/Player.h"
#include "support/GameWorld.h"

namespace {

using engine::Vec3;
using support::GameWorld;

// The AI's gates: those gate assignment gave it, or else every gate of its half, shown by hand;
// all of the second tier, so that each one changes a path's score.
std::vector<Multiplicator*> aiGates(GameWorld& w) {
  LevelManager& level = *w.game().levelManager;
  Player& ai = *level.iaScript;
  if (ai.multiplicatorOnSide.empty()) {
    for (const MultiplicatorLine& line : level.actualLevel->allLinesMultiplicator) {
      if (line.heigh <= 0) continue;
      for (const engine::Ref<Multiplicator>& gate : line.multiplicators) {
        gate->ActivateMultiplicator();
        ai.multiplicatorOnSide.push_back(gate);
      }
    }
  }
  std::vector<Multiplicator*> out;
  for (const engine::Ref<Multiplicator>& gate : ai.multiplicatorOnSide) {
    if (!gate) continue;
    gate->SetValue(1);
    out.push_back(gate.get());
  }
  return out;
}

TEST(AIGameSceneTest, TheAdaptiveAIScoresItsAimsThroughTheShownGatesAndFires) {
  GameWorld w;
  w.game().AdaptiveAI = true;
  w.tapEmpty();
  for (int i = 0; i < 300 && !w.game().gameOn; ++i) w.world().stepFrames(1);  // the opponent's presentation
  ASSERT_TRUE(w.game().gameOn);
  Player& ai = *w.game().levelManager->iaScript;
  const std::vector<Multiplicator*> gates = aiGates(w);
  ASSERT_FALSE(gates.empty());
  w.world().stepSeconds(0.4);  // the gates have grown to full size

  // Aimed straight at one of its gates, a path crosses it: the score holds that gate's power.
  // (On the first layout no obstacle stands between the AI and its gates.)
  const Vec3 spawn = ai.spawnPoint->position();
  ASSERT_GT(gates.front()->power, 1);
  for (const Multiplicator* gate : gates) {
    const Vec3 to = gate->node().position() - spawn;
    const int power = ai.PathPower(glm::normalize(Vec3(to.x, to.y, 0)));
    EXPECT_TRUE(power >= gate->power && power % gate->power == 0)
        << "aimed at " << gate->node().name() << ": " << power << " holds no factor " << gate->power;
  }

  engine::Log::Capture log;
  w.world().stepSeconds(ai.timeBeforeIAFirstShoot + ai.timeToAim + 0.2);
  EXPECT_EQ(log.count("Choose possibility "), 1u) << log.text();
  EXPECT_EQ(log.count("Found "), static_cast<std::size_t>(w.pref().directionCheckNumber));
  std::vector<Ball*> fired;
  ai.ballContainer->getComponentsInChildren(fired);
  EXPECT_FALSE(fired.empty());
}

}  // namespace
