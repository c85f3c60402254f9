// Ball flight, bounces, the central bar, the return home and the nets, in a small arena around
// the real ball template.
#include <gtest/gtest.h>

#include <cmath>

#include "arena/LevelManager.h"
#include "engine/core/Haptics.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/TrailRenderer.h"
#include "game/GameManager.h"
#include "game/PrefAndConst.h"
#include "shooters/Ball.h"
#include "shooters/Player.h"
#include "shooters/ShooterRig.h"

namespace {

using engine::Vec2;
using shooters_test::ShooterRig;

// Length of one frame: a ball moving at speed v covers v * kStep in it, so 0.15 units at the
// template's speed of 9.
constexpr float kStep = 1.0f / 60.0f;

// A ball still in play: in its shooter's container. An ended one leaves it at the end of the
// frame, kept aside for reuse.
bool inPlay(const engine::Ref<Ball>& ball, const Player& owner) {
  // The reference is tested first because it reads as none once the ball has been destroyed or
  // reused, and the node must not be reached through it then. Being alive is not enough either: a
  // kept ball still exists, but outside the container.
  return ball && ball->node().isDescendantOf(*owner.ballContainer);
}

// Distance the ball covers in the next frame (one physics step).
float stepDistance(ShooterRig& rig, Ball& ball) {
  // Copied before the step, since the body moves in place. The result is the straight line between
  // the two positions, so it equals speed times time just in frames without a bounce.
  const Vec2 before = ball.rigid->position();
  rig.world().stepFrames(1);
  return glm::length(ball.rigid->position() - before);
}

// Measures one frame with the bonus timer full and one after it has run out. The heading is not of
// unit length, yet the expected distances hold no factor for it: speed alone sets how far a ball
// goes.
TEST(BallTest, GateCopyStartsFastAndSlowsToItsBaseSpeed) {
  ShooterRig rig;
  rig.openField();
  rig.startMatch();
  Ball& ball = rig.fire(*rig.human, {-4, -5}, {1, 0.1f});
  ball.accelerationTimer = rig.pref->TimeAddedSpeed;
  EXPECT_NEAR(stepDistance(rig, ball), (ball.speed + rig.pref->addedSpeedToBall) * kStep, 1e-4);
  rig.world().stepSeconds(rig.pref->TimeAddedSpeed);
  // The timer may pass zero by less than one frame, so it has to stop counting down soon after it
  // turns negative.
  EXPECT_LT(ball.accelerationTimer, 0);
  EXPECT_GT(ball.accelerationTimer, -kStep);
  // The tolerance is one percent of the distance: at speed 9 that is 0.0015 on a step of 0.15, far
  // too little to hide a leftover bonus.
  EXPECT_NEAR(stepDistance(rig, ball), ball.speed * kStep, 0.01 * ball.speed * kStep);
}

// Follows a ball from the end of its flight to the net: the death timer runs out, the gate
// immunity is set again, the ball turns for home, and the net's collection refills the side.
TEST(BallTest, FlightEndsAfterSixSecondsAndTheBallGlidesHomeIntoTheNet) {
  ShooterRig rig;
  rig.openField();
  rig.startMatch();
  Ball& ball = rig.fire(*rig.human, {-4, -4}, {1, 0.02f});
  // From x = -4, six seconds at speed 1 bring it to about x = 2, so no wall or bar changes its
  // course before the timer runs out.
  ball.speed = 1;  // stays inside the field for its whole flight
  const engine::Ref<Ball> alive(&ball);
  rig.world().stepSeconds(Ball::kFlightTime - 0.05);
  EXPECT_GT(ball.deathTimer, 0);
  // Already used up here, so the high value checked after the flight must have been set when the
  // flight ended: one second less the roughly 0.05 s that have passed since.
  EXPECT_LE(ball.immuneMultiplicatorTimer, 0);
  rig.world().stepSeconds(0.1);
  ASSERT_TRUE(alive);
  EXPECT_LE(ball.deathTimer, 0);
  // Gates ignore it for a second from the moment the flight ended.
  EXPECT_GT(ball.immuneMultiplicatorTimer, 0.85f);
  const Vec2 stopped = ball.rigid->position();
  rig.world().stepFrames(2);
  const Vec2 towardHome = ball.rigid->position() - stopped;
  EXPECT_LT(towardHome.y, 0) << "it glides back down to the spawn point";
  EXPECT_LT(towardHome.x, 0);
  rig.world().stepSeconds(0.4);
  EXPECT_FALSE(inPlay(alive, *rig.human)) << "collected by the net at the spawn point";
  EXPECT_EQ(rig.human->activeBalls, 0);
  // The side had no other ball: the collected one joins the refilled volley.
  EXPECT_EQ(rig.human->ballNumber, rig.pref->baseBalls + 1);
}

// With gameOn off, both the flight timer and the net's security timer keep their starting values,
// while movement goes on.
TEST(BallTest, TimersStandStillOutsideAMatchWhileTheBallKeepsFlying) {
  ShooterRig rig;
  rig.openField();
  rig.startMatch();
  rig.game->gameOn = false;
  Ball& ball = rig.fire(*rig.human, {-4, -4}, {1, 0.05f});
  const Vec2 start = ball.rigid->position();
  rig.world().stepSeconds(0.5);
  EXPECT_FLOAT_EQ(ball.deathTimer, Ball::kFlightTime);
  EXPECT_FLOAT_EQ(ball.immuneFiletTimer, rig.pref->securityTime);
  // Half a second at speed 9 is 4.5 units, so 3 leaves a margin and still rules out a ball that
  // stands still.
  EXPECT_GT(glm::length(ball.rigid->position() - start), 3.0f);
}

TEST(BallTest, NetCollectsOnlyAfterTheSecurityTime) {
  ShooterRig rig;
  rig.startMatch();
  // Created at the spawn point, inside the human's net, and held there.
  Ball& ball = rig.fire(*rig.human, Vec2(rig.human->spawnPoint->position()), {0, 1});
  // Without speed it stays inside the net, so the security timer alone decides when it is
  // collected. It overlaps the net from the start, which means that collection cannot depend on
  // entering the net after the timer has run out.
  ball.speed = 0;
  const engine::Ref<Ball> alive(&ball);
  rig.world().stepSeconds(rig.pref->securityTime - 0.05);
  EXPECT_TRUE(inPlay(alive, *rig.human));
  rig.world().stepSeconds(0.1);
  EXPECT_FALSE(inPlay(alive, *rig.human));
  EXPECT_EQ(rig.human->ballNumber, rig.pref->baseBalls + 1);
}

TEST(BallTest, AnyNetCollectsForTheBallsOwnOwner) {
  ShooterRig rig;
  rig.startMatch();
  rig.human->ballNumber = 0;
  // Without a second live ball, collecting the other one would end the volley, and the refill
  // would set ballRecolted back to 0 before it is checked.
  Ball& kept = rig.fire(*rig.human, {3, -3}, {0, 1});  // keeps the side busy
  kept.speed = 0;
  // Placed in the opponent's net: the count must still go to the ball's owner, and the AI's must
  // stay at 0.
  Ball& ball = rig.fire(*rig.human, Vec2(rig.ia->spawnPoint->position()), {0, 1});
  ball.speed = 0;
  // A collected ball counts by its power, so this single ball adds 3.
  ball.power = 3;
  rig.world().stepSeconds(rig.pref->securityTime + 0.05);
  EXPECT_EQ(rig.human->ballRecolted, 3);
  EXPECT_EQ(rig.human->activeBalls, 1);
  EXPECT_EQ(rig.ia->ballRecolted, 0);
}

// The direction before the wall and the one right after it. Neither is normalized, as the bounce
// works on the raw components.
struct BounceCase {
  const char* name;
  bool ownerIsIA;
  Vec2 heading;
  Vec2 expected;
};

class BallBounceTest : public ::testing::TestWithParam<BounceCase> {};

TEST_P(BallBounceTest, ReflectsOffTheWallAndKeepsHeadingForTheOpponent) {
  const BounceCase& c = GetParam();
  ShooterRig rig;
  rig.startMatch();
  Player& owner = c.ownerIsIA ? *rig.ia : *rig.human;
  Ball& ball = rig.fire(owner, {4.5f, c.ownerIsIA ? 4.0f : -4.0f}, c.heading);
  // The direction stays exactly the same until a bounce, so the loop stops in the frame of the
  // first one and a later bounce cannot blur the result. Thirty frames bound the wait if none
  // comes.
  for (int i = 0; i < 30 && ball.direction == c.heading; ++i) rig.world().stepFrames(1);
  EXPECT_NEAR(ball.direction.x, c.expected.x, 1e-5);
  EXPECT_NEAR(ball.direction.y, c.expected.y, 1e-5);
}

// For HumanBackwardsSmallY the wall turns (1, -0.2) into (-1, -0.2); y points home, so it becomes
// 0.2 and is then raised to 0.3. In IASteep y already faces the human and stays -1, while x goes
// from 0.2 to -0.2 and on to -0.3.
INSTANTIATE_TEST_SUITE_P(
    Walls, BallBounceTest,
    ::testing::Values(
        // A reflected y that points back home is turned toward the opponent; a component of
        // magnitude 0.2 comes out 0.3 with its sign.
        BounceCase{"HumanBackwardsSmallY", false, {1, -0.2f}, {-1, 0.3f}},
        BounceCase{"HumanForward", false, {1, 0.6f}, {-1, 0.6f}},
        BounceCase{"IABackwardsSmallY", true, {1, 0.2f}, {-1, -0.3f}},
        BounceCase{"IASteep", true, {0.2f, -1}, {-0.3f, -1}}),
    [](const auto& info) { return std::string(info.param.name); });

struct BarCase {
  const char* name;
  bool ownerIsIA;
  bool frozen;
  int power;
  float expectedPush;  // in units of pushPower
};

class BallBarTest : public ::testing::TestWithParam<BarCase> {};

TEST_P(BallBarTest, PushesTheBarAwayFromItsOwnerAndEnds) {
  const BarCase& c = GetParam();
  ShooterRig rig;
  rig.startMatch();
  Player& owner = c.ownerIsIA ? *rig.ia : *rig.human;
  owner.ballNumber = 0;
  Ball& ball = rig.fire(owner, {1, c.ownerIsIA ? 1.0f : -1.0f}, {0.1f, c.ownerIsIA ? -1.0f : 1.0f}, c.power);
  const engine::Ref<Ball> alive(&ball);
  // Taken before the hit, because the trail leaves the ball for the shooter's trail container when
  // the ball ends.
  const engine::Ref<engine::TrailRenderer> longTrail(ball.trailLong.get());
  if (c.frozen) owner.FreezeState(true);
  if (c.frozen) {
    // A frozen ball hangs; move the bar onto it.
    rig.bar->setPosition({0, c.ownerIsIA ? 0.9f : -0.9f, 0});
  }
  // Read after the frozen case has moved the bar, or that shift of 0.9 would be counted as a push.
  const float barStart = rig.bar->position().y;
  rig.world().stepSeconds(0.3);
  EXPECT_FALSE(inPlay(alive, owner));
  EXPECT_NEAR(rig.bar->position().y - barStart, c.expectedPush * owner.pushPower, 1e-5);
  EXPECT_EQ(owner.activeBalls, 0);
  EXPECT_EQ(owner.ballRecolted, 0);
  // Its long trail outlives it under the shooter's trail container; the hit effect plays where
  // it hit.
  ASSERT_TRUE(longTrail);
  EXPECT_TRUE(longTrail->node().isDescendantOf(*owner.trailContainer));
  std::vector<engine::ParticleBurst*> bursts;
  rig.scene().root().getComponentsInChildren(bursts);
  EXPECT_EQ(bursts.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Bar, BallBarTest,
                         ::testing::Values(BarCase{"HumanPushesUp", false, false, 1, 1},
                                           BarCase{"IAPushesDown", true, false, 1, -1},
                                           BarCase{"PowerMultiplies", false, false, 4, 4},
                                           BarCase{"FrozenPushesNothing", true, true, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both balls start at the same height with the same heading, so they reach the bar in the same
// frame. Their sounds and impacts must merge into one of each.
TEST(BallTest, TwoHumanHitsInOneFrameGiveOnePopAndOneLightImpact) {
  ShooterRig rig;
  rig.startMatch();
  rig.human->ballNumber = 0;
  rig.fire(*rig.human, {-1, -0.5f}, {0.1f, 1});
  rig.fire(*rig.human, {1, -0.5f}, {0.1f, 1});
  // The pops are counted as a difference, so a sound played before the hits would not matter.
  const int popsBefore = rig.world().audio().playCount();
  rig.world().stepSeconds(0.1);
  EXPECT_EQ(rig.world().audio().playCount() - popsBefore, 1);
  EXPECT_EQ(rig.world().haptics().count(engine::HapticStrength::Light), 1);
  EXPECT_GT(rig.game->vibrationTimer, 0);

  // The AI's hits give no impact; with haptics off the human's give none either.
  rig.game->vibrationTimer = 0;
  rig.game->hapticActived = false;
  rig.fire(*rig.human, {-1, -0.5f}, {0.1f, 1});
  rig.fire(*rig.ia, {1, 0.5f}, {0.1f, -1});
  rig.world().stepSeconds(0.1);
  // The count runs on over the whole test, so 1 is still the impact from the first pair of hits.
  EXPECT_EQ(rig.world().haptics().count(engine::HapticStrength::Light), 1);
  EXPECT_EQ(rig.game->vibrationTimer, 0);
}

TEST(BallTest, SoundOffPlaysNoPop) {
  ShooterRig rig;
  rig.startMatch();
  rig.game->soundActived = false;
  rig.fire(*rig.human, {-1, -0.5f}, {0.1f, 1});
  rig.world().stepSeconds(0.1);
  EXPECT_EQ(rig.world().audio().playCount(), 0);
}

TEST(BallTest, FrozenOwnerHoldsItsBallsAndTheirTimers) {
  ShooterRig rig;
  rig.openField();
  rig.startMatch();
  Ball& ball = rig.fire(*rig.ia, {-4, 4}, {1, -0.1f});
  rig.world().stepFrames(1);
  rig.ia->FreezeState(true);
  EXPECT_TRUE(ball.snowFx->activeSelf());
  EXPECT_TRUE(rig.ia->snowFx->activeSelf());
  const Vec2 held = ball.rigid->position();
  const float timer = ball.deathTimer;
  // One second is well within the 15 s freeze budget, so the side cannot thaw by itself during the
  // wait.
  rig.world().stepSeconds(1);
  EXPECT_EQ(ball.rigid->position(), held);
  EXPECT_EQ(ball.deathTimer, timer);
  rig.ia->FreezeState(false);
  EXPECT_FALSE(ball.snowFx->activeSelf());
  rig.world().stepFrames(2);
  EXPECT_NE(ball.rigid->position(), held);
  EXPECT_LT(ball.deathTimer, timer);
}

// The AI's ball starts 1 unit from the bar and the human's 3 units, so at speed 9 just the first
// one hits within 0.2 s, when the other has flown 1.8 units. This separates the effects of the two
// last balls.
TEST(BallTest, AfterTheMatchBallsStillPushTheBarAndTheHumansLastOneFinishesTheGame) {
  ShooterRig rig;
  rig.startMatch();
  rig.human->ballNumber = 0;
  rig.ia->ballNumber = 0;
  rig.fire(*rig.ia, {1, 1}, {0.1f, -1});
  rig.fire(*rig.human, {-1, -3}, {0.1f, 1});
  rig.game->gameOn = false;
  const float barStart = rig.bar->position().y;
  rig.world().stepSeconds(0.2);
  EXPECT_EQ(rig.ia->activeBalls, 0);
  EXPECT_FALSE(rig.game->gameFinished) << "the AI's last ball does not finish the game";
  EXPECT_NEAR(rig.bar->position().y, barStart - rig.ia->pushPower, 1e-5);
  rig.world().stepSeconds(0.4);
  EXPECT_EQ(rig.human->activeBalls, 0);
  EXPECT_TRUE(rig.game->gameFinished);
  // The human's push cancels the AI's, which brings the bar back to where it began.
  EXPECT_NEAR(rig.bar->position().y, barStart, 1e-5);
  // No refill after the match.
  EXPECT_EQ(rig.human->ballNumber, 0);
}

}  // namespace
