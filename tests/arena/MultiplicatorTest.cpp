// The gates: hidden by the level at once, shown and hidden again with a quarter-second scale
// tween under the gate's own id, the trigger switched at once, a tier's material, power and
// label; and what a shown gate does to the balls that cross it, in the real game scene.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "arena/Level.h"
#include "arena/LevelManager.h"
#include "arena/Multiplicator.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/motion/TweenManager.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TextLabel3D.h"
#include "game/GameManager.h"
#include "game/PrefAndConst.h"
#include "shooters/Ball.h"
#include "shooters/Player.h"
#include "support/GameWorld.h"
#include "support/Join.h"

namespace {

using engine::Vec3;

TEST(Gate, ShowAndHideSwitchTheTriggerAtOnceAndTweenTheScale) {
  support::GameWorld w;
  Level& level = *w.game().levelManager->actualLevel;
  Multiplicator& gate = *level.allLinesMultiplicator[0].multiplicators[0];
  const float h = level.allLinesMultiplicator[0].heigh;
  const auto found = [&] {
    return w.scene().system<engine::PhysicsWorld>().overlapBox({0, h}, {10, 0.1f}, 0, w.pref().multiLayer);
  };
  EXPECT_EQ(gate.node().localScale(), Vec3(0, 0, 0));
  EXPECT_TRUE(found().empty());

  gate.ActivateMultiplicator();
  EXPECT_TRUE(gate.colid->enabled());
  EXPECT_TRUE(
      w.scene().system<engine::TweenManager>().isTweening("MultiScale" + std::to_string(gate.node().instanceId())));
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
  EXPECT_FALSE(
      w.scene().system<engine::TweenManager>().isTweening("MultiScale" + std::to_string(gate.node().instanceId())));
}

TEST(Gate, ATierGivesItsMaterialPowerAndLabel) {
  support::GameWorld w;
  Multiplicator& gate = *w.game().levelManager->actualLevel->allLinesMultiplicator[1].multiplicators[0];
  const auto& tiers = w.pref().mutiplicatorsData;
  for (int i = 0; i < static_cast<int>(tiers.size()); ++i) {
    gate.SetValue(i);
    EXPECT_EQ(gate.id, i);
    EXPECT_EQ(gate.power, tiers[i].ballAdded);
    EXPECT_EQ(gate.valueText->text(), support::join("x", std::to_string(tiers[i].ballAdded + 1)));
    EXPECT_EQ(gate.skin->material().color, tiers[i].material->color);
  }
}



// ---- What a gate does to the balls that cross it ----

namespace gates {

using engine::Vec2;

Player& human(support::GameWorld& w) { return *w.game().levelManager->playerScript; }
Level& level(support::GameWorld& w) { return *w.game().levelManager->actualLevel; }

std::vector<Ball*> balls(Player& p) {
  std::vector<Ball*> out;
  p.ballContainer->getComponentsInChildren(out);
  return out;
}

// The copies of an effect template under the current level.
int effectsNamed(support::GameWorld& w, const std::string& name) {
  int n = 0;
  for (const auto& child : level(w).node().children()) n += child->name() == name;
  return n;
}

engine::Node* lastEffectNamed(support::GameWorld& w, const std::string& name) {
  engine::Node* found = nullptr;
  for (const auto& child : level(w).node().children())
    if (child->name() == name) found = child.get();
  return found;
}

// The human-side gate at x = 0 on the line at height `y` of the first layout.
Multiplicator& centreGate(support::GameWorld& w, float y) {
  for (MultiplicatorLine& line : level(w).allLinesMultiplicator)
    if (line.heigh == y)
      for (auto& gate : line.multiplicators)
        if (std::abs(gate->node().position().x) < 0.01f) return *gate;
  throw std::runtime_error("no centre gate at that height");
}

// Shown at full size with tier `tier` (and its power forced when given).
void show(support::GameWorld& w, Multiplicator& gate, int tier, int power = -1) {
  gate.SetValue(tier);
  if (power >= 0) gate.power = power;
  gate.ActivateMultiplicator();
  w.world().stepSeconds(0.3);
}

TEST(GateFan, AddedBallsTurnAndShiftRightLeftRightInGrowingRanks) {
  support::GameWorld w;
  const float alpha = w.pref().anglePerBall;
  const float decal = w.pref().ballDecal;
  ASSERT_GT(alpha, 0);
  ASSERT_GT(decal, 0);
  Multiplicator& gate = *level(w).allLinesMultiplicator[0].multiplicators[0];
  gate.SetValue(0);
  gate.power = 3;
  struct Case {
    Vec2 heading;
  };
  // Straight up, up and to the right (not unit length), straight down as the AI fires.
  for (const Case& c : {Case{{0, 1}}, Case{{1.2f, 1.6f}}, Case{{0, -1}}}) {
    SCOPED_TRACE(testing::Message() << "heading " << c.heading.x << ", " << c.heading.y);
    human(w).RestartForGame();
    Ball& origin = human(w).CreateBall({1, -2, 0}, {c.heading, 0});
    origin.power = 4;
    origin.multiplicatorUsed.emplace_back(&gate);
    gate.AddBalls(origin);
    const std::vector<Ball*> all = balls(human(w));
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0], &origin);
    EXPECT_EQ(origin.direction, c.heading) << "the passing ball flies on unchanged";

    const float heading = std::atan2(c.heading.y, c.heading.x);
    const float rightOfHeading = heading - std::numbers::pi_v<float> / 2;
    const float turns[] = {alpha, -alpha, 2 * alpha};  // clockwise, in degrees
    for (int k = 0; k < 3; ++k) {
      const Ball& added = *all[k + 1];
      const float expectedAngle = heading - turns[k] * engine::kDegToRad;
      EXPECT_NEAR(std::atan2(added.direction.y, added.direction.x), expectedAngle, 1e-4f) << "ball " << k;
      EXPECT_NEAR(glm::length(added.direction), glm::length(c.heading), 1e-4f);
      const float shift = (k == 1 ? -1.0f : 1.0f) * (k == 2 ? 2.0f : 1.0f) * decal;
      EXPECT_NEAR(added.node().position().x, 1 + shift * std::cos(rightOfHeading), 1e-4f) << "ball " << k;
      EXPECT_NEAR(added.node().position().y, -2 + shift * std::sin(rightOfHeading), 1e-4f) << "ball " << k;
      EXPECT_EQ(added.power, 4);
      EXPECT_FLOAT_EQ(added.accelerationTimer, w.pref().TimeAddedSpeed) << "starts with the full speed bonus";
      ASSERT_EQ(added.multiplicatorUsed.size(), 1u);
      EXPECT_EQ(added.multiplicatorUsed[0].get(), &gate);
    }
  }
}

TEST(GateCrossing, CopiesAndTheirOriginsPassEveryGateTheyHaveUsed) {
  support::GameWorld w;
  // Copies on the origin's own path, so every ball meets both gates.
  w.pref().anglePerBall = 0;
  w.pref().ballDecal = 0;
  Multiplicator& low = centreGate(w, -6.0f);
  Multiplicator& high = centreGate(w, -3.2f);
  show(w, low, 0, 1);
  show(w, high, 0, 1);
  ASSERT_EQ(low.power, 1);
  Ball& origin = human(w).CreateBall({0, -7.2f, 0}, {0, 1, 0});
  // Through the low gate (one copy), then the high one (one copy of each ball that reaches it).
  w.world().stepSeconds(0.2);
  EXPECT_EQ(balls(human(w)).size(), 2u);
  w.world().stepSeconds(0.35);
  ASSERT_EQ(balls(human(w)).size(), 4u) << "each gate acts once per ball, never on its own copies";
  ASSERT_EQ(origin.multiplicatorUsed.size(), 2u);
  EXPECT_EQ(origin.multiplicatorUsed[0].get(), &low);
  EXPECT_EQ(origin.multiplicatorUsed[1].get(), &high);
  for (Ball* b : balls(human(w))) {
    EXPECT_TRUE(b->HasUsed(low));
    EXPECT_TRUE(b->HasUsed(high));
  }
  EXPECT_EQ(effectsNamed(w, "MultiFx"), 3) << "one burst each time a gate acts";
}

TEST(GateCrossing, AnImmuneBallIsIgnoredButRevealsAMysteryGateOnce) {
  support::GameWorld w;
  Multiplicator& gate = centreGate(w, -6.0f);
  show(w, gate, 1);
  gate.mystery->setActive(true);
  Ball& immune = human(w).CreateBall({0, -7.2f, 0}, {0, 1, 0});
  immune.immuneMultiplicatorTimer = 5;
  w.world().stepSeconds(0.3);
  EXPECT_EQ(balls(human(w)).size(), 1u) << "the immune ball adds nothing";
  EXPECT_TRUE(immune.multiplicatorUsed.empty());
  EXPECT_FALSE(gate.mystery->activeSelf()) << "but uncovers the gate";
  ASSERT_EQ(effectsNamed(w, "MysteryRevelationFx"), 1);
  EXPECT_EQ(lastEffectNamed(w, "MysteryRevelationFx")->position(), gate.node().position());
  EXPECT_EQ(effectsNamed(w, "MultiFx"), 0);

  human(w).CreateBall({0, -7.2f, 0}, {0, 1, 0});
  w.world().stepSeconds(0.3);
  EXPECT_EQ(balls(human(w)).size(), 2u + static_cast<unsigned>(gate.power)) << "a revealed gate acts as any other";
  EXPECT_EQ(effectsNamed(w, "MysteryRevelationFx"), 1) << "revealed only once";
}

TEST(GateCrossing, EveryTierAddsItsBallsAndBurstsInItsColourEvenX1) {
  support::GameWorld w;
  std::vector<MultiplicatorPalier>& tiers = w.pref().mutiplicatorsData;
  MultiplicatorPalier x1 = tiers.front();
  x1.ballAdded = 0;
  tiers.push_back(x1);
  Multiplicator& gate = *level(w).allLinesMultiplicator[0].multiplicators[0];
  for (int i = 0; i < static_cast<int>(tiers.size()); ++i) {
    SCOPED_TRACE(testing::Message() << "tier " << i);
    human(w).RestartForGame();
    gate.SetValue(i);
    EXPECT_EQ(gate.valueText->text(), support::join("x", std::to_string(tiers[i].ballAdded + 1)));
    const int before = effectsNamed(w, "MultiFx");
    gate.AddBalls(human(w).CreateBall({0, -2, 0}, {0, 1, 0}));
    EXPECT_EQ(balls(human(w)).size(), 1u + tiers[i].ballAdded);
    ASSERT_EQ(effectsNamed(w, "MultiFx"), before + 1) << "the burst plays even when nothing is added";
    engine::Node* fx = lastEffectNamed(w, "MultiFx");
    EXPECT_EQ(fx->position(), gate.node().position());
    auto* burst = fx->child(0)->getComponent<engine::ParticleBurst>();
    ASSERT_NE(burst, nullptr);
    ASSERT_EQ(burst->settings().colors.size(), 1u);
    EXPECT_EQ(burst->settings().colors[0], tiers[i].material->color.withAlpha(1));
  }
  EXPECT_EQ(gate.valueText->text(), "x1");
}

TEST(GateCap, StopsAddingOnceTheSideHasMoreThanTheCapAndLogsIt) {
  support::GameWorld w;
  w.pref().maxBallsPerPlayer = 50;
  Multiplicator& gate = *level(w).allLinesMultiplicator[0].multiplicators[0];
  gate.SetValue(0);
  gate.power = 5;
  struct Case {
    int live, expected;
    bool logged;
  };
  for (const Case& c : {Case{49, 51, true}, Case{45, 50, false}, Case{51, 51, true}}) {
    SCOPED_TRACE(testing::Message() << c.live << " live balls");
    human(w).RestartForGame();
    for (int i = 1; i < c.live; ++i) human(w).CreateBall({0, -8, 0}, {0, 1, 0});
    Ball& origin = human(w).CreateBall({0, -2, 0}, {0, 1, 0});
    ASSERT_EQ(human(w).ballContainer->childCount(), c.live);
    engine::Log::Capture log;
    const int bursts = effectsNamed(w, "MultiFx");
    gate.AddBalls(origin);
    EXPECT_EQ(human(w).ballContainer->childCount(), c.expected);
    EXPECT_EQ(log.count("Too much balls"), c.logged ? 1u : 0u) << log.text();
    EXPECT_EQ(effectsNamed(w, "MultiFx"), bursts + 1);
  }
}

// A ball placed directly each step skips a gate if one step carries it past the gate's trigger
// area: the thinnest gate of every layout must outlast the fastest ball's step, and the
// fastest ball, going straight across, must be caught by each of them.
TEST(GateCrossing, TheFastestBallCannotSkipAnyGateOfAnyLayout) {
  support::GameWorld w;
  LevelManager& levels = *w.game().levelManager;
  const PrefAndConst& pref = w.pref();
  Ball& probe = human(w).CreateBall({0, -8, 0}, {0, 1, 0});
  const float radius = probe.colid->radius();
  const float fastestStep = (probe.speed + pref.addedSpeedToBall) * pref.defaulFixedDeltaTime;
  for (int i = 0; i < static_cast<int>(levels.allLevels.size()); ++i) {
    levels.forcedLevel = i;
    levels.RestartForGame();
    for (MultiplicatorLine& line : level(w).allLinesMultiplicator) {
      for (auto& gateRef : line.multiplicators) {
        Multiplicator& gate = *gateRef;
        SCOPED_TRACE(testing::Message() << "layout " << i << ", " << gate.node().name());
        const auto* box = dynamic_cast<const engine::BoxCollider2D*>(gate.colid.get());
        ASSERT_NE(box, nullptr);
        const float thinnest = std::min(box->size().x, box->size().y);
        EXPECT_GT(thinnest + 2 * radius, fastestStep);

        // Straight across the gate's thin side, from just outside its reach, at four phases
        // of the step: wherever the steps fall, one of them lands inside.
        show(w, gate, 0, 1);
        const Vec3 at = gate.node().position();
        const float reach = box->size().y / 2 + radius;
        for (int phase = 0; phase < 4; ++phase) {
          human(w).RestartForGame();
          const float start = reach + 0.01f + fastestStep * static_cast<float>(phase) / 4;
          Ball& fast = human(w).CreateBall({at.x, at.y - start, 0}, {0, 1, 0});
          fast.accelerationTimer = pref.TimeAddedSpeed;  // not run down out of a match
          w.world().stepSeconds(0.1);
          EXPECT_TRUE(fast.HasUsed(gate)) << "phase " << phase;
        }
        human(w).RestartForGame();  // before the next gate grows, so no ball reaches the bar
        gate.DeactivateMultiplicator(true);
      }
    }
  }
}

}  // namespace gates

}  // namespace
