// The adaptive AI in the shipped game scene: its path estimate sees the scene's gates through
// the tuned layer masks, and its first turn searches its candidates and fires.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "arena/Level.h"
#include "arena/LevelManager.h"
#include "arena/Multiplicator.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "game/GameManager.h"
#include "game/PrefAndConst.h"
#include "shooters/Ball.h"
#include "shooters/PercentAndBallPower.h"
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

TEST(AIGameSceneTest, TheCandidateSearchGivesTheSameAimsAndScoresForASeed) {
  // The search's draws, traces and order pinned on the first layout with the AI's gates at
  // mixed tiers: a change in how paths are traced or gates are found shows here as another
  // aim or score, which would change the opponent's shots in a seeded match.
  GameWorld w;
  w.game().AdaptiveAI = true;
  w.tapEmpty();
  for (int i = 0; i < 300 && !w.game().gameOn; ++i) w.world().stepFrames(1);
  ASSERT_TRUE(w.game().gameOn);
  Player& ai = *w.game().levelManager->iaScript;
  const std::vector<Multiplicator*> gates = aiGates(w);
  ASSERT_FALSE(gates.empty());
  for (std::size_t i = 0; i < gates.size(); ++i) gates[i]->SetValue(1 + static_cast<int>(i % 3));
  w.world().stepSeconds(0.4);
  struct Pinned {
    std::uint32_t seed;
    std::vector<float> percents;
    std::vector<int> powers;
  };
  // Hex floats: the aims exactly, as a seeded match draws them.
  const std::vector<Pinned> pinned = {
      {1u,
       {0x1.b26b4ep-1f, 0x1.7053acp-1f, 0x1.cff084p-2f, 0x1.939a64p-2f, 0x1.47ea2p-5f, -0x1.4554cp-4f,
        -0x1.7499c8p-1f, -0x1.f376p-2f, -0x1.cf533cp-1f, -0x1.416f58p-2f},
       {1, 1, 1, 1, 1, 1, 1, 3, 3, 6}},
      {7u,
       {0x1.853e3p-1f, 0x1.df6558p-2f, 0x1.3a4378p-3f, -0x1.5c32cp-4f, -0x1.589b5cp-1f, 0x1.c9395cp-1f,
        -0x1.ee6bp-3f, 0x1.1311ep-2f, -0x1.f0c4f8p-1f, -0x1.0d48c8p-1f},
       {1, 1, 1, 1, 1, 2, 2, 3, 3, 6}},
      {42u,
       {0x1.a5a7fcp-1f, 0x1.3be7a4p-1f, 0x1.0bff08p-1f, 0x1.aa45p-3f, 0x1.f35aap-4f, -0x1.ec3e6p-4f,
        -0x1.a73cdp-1f, -0x1.9388e4p-1f, -0x1.1e1164p-1f, -0x1.01582p-2f},
       {1, 1, 1, 1, 1, 1, 1, 2, 3, 6}},
  };
  ASSERT_EQ(w.pref().directionCheckNumber, 10);
  for (const Pinned& p : pinned) {
    SCOPED_TRACE(testing::Message() << "seed " << p.seed);
    engine::Random::shared().seed(p.seed);
    const auto& candidates = ai.ScoreCandidates(w.pref().directionCheckNumber);
    ASSERT_EQ(candidates.size(), p.percents.size());
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      EXPECT_EQ(candidates[i].percent, p.percents[i]) << "candidate " << i;
      EXPECT_EQ(candidates[i].ballPower, p.powers[i]) << "candidate " << i;
    }
  }
}

}  // namespace
