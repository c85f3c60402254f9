// Ended balls are kept per shooter and come back as new ones: in the small arena around the
// real ball template.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/TrailRenderer.h"
#include "game/PrefAndConst.h"
#include "shooters/Ball.h"
#include "shooters/Player.h"
#include "shooters/ShooterRig.h"

namespace {

using engine::Vec2;
using shooters_test::ShooterRig;

// Fires a ball of the human's straight up into the bar, where it ends, and lets the frame end.
Ball& endAtTheBar(ShooterRig& rig) {
  Ball& ball = rig.fire(*rig.human, {1, -1}, {0.1f, 1});
  rig.world().stepSeconds(0.3);
  return ball;
}

TEST(BallPoolTest, ABallEndedAtTheBarComesBackOnlyWithItsLongTrailAndThenAsANewBall) {
  ShooterRig rig;
  rig.startMatch();
  Player& p = *rig.human;
  p.ballNumber = 0;
  Ball& first = endAtTheBar(rig);
  const engine::Ref<engine::TrailRenderer> longTrail(first.trailLong.get());
  const engine::Node* trailNode = &longTrail->node();
  const int trailIndex = 3;  // Rim, Core, Trail, TrailLong, Snow in the template
  ASSERT_EQ(p.ballPool.KeptCount(), 1);
  EXPECT_EQ(p.ballContainer->childCount(), 0);
  EXPECT_TRUE(trailNode->isDescendantOf(*p.trailContainer));

  // Its long trail still shows where it ended: the next ball is another one.
  const engine::Ref<Ball> old(&first);
  Ball& second = rig.fire(p, {-3, -6}, {0, 1});
  EXPECT_NE(&second, &first);
  rig.scene().destroyImmediate(second.node());
  p.activeBalls -= 1;  // gone without ending

  // A volley takes the trails away: back into the kept ball, which the next spawn reuses.
  p.ClearTrails();
  EXPECT_EQ(p.trailContainer->childCount(), 0);
  EXPECT_EQ(trailNode->parent(), &first.node());
  EXPECT_EQ(trailNode->siblingIndex(), trailIndex);
  first.snowFx->setActive(true);  // as a freeze leaves it
  first.speed = 1;
  Ball& again = rig.fire(p, {-2, -6}, {0, 1}, 2);
  ASSERT_EQ(&again, &first);
  EXPECT_EQ(p.ballPool.KeptCount(), 0);
  EXPECT_FALSE(old) << "references to the ended ball read as none";
  EXPECT_LT(again.node().instanceId(), 0);
  EXPECT_EQ(again.node().parent(), p.ballContainer.get());
  EXPECT_FALSE(again.ended);
  EXPECT_EQ(again.speed, 9) << "the template's speed, not the one it was left with";
  EXPECT_EQ(again.power, 2);
  EXPECT_FALSE(again.snowFx->activeSelf());
  ASSERT_TRUE(again.trailLong);
  EXPECT_EQ(&again.trailLong->node(), trailNode);
  EXPECT_TRUE(again.trailLong->emitting());
  EXPECT_EQ(again.trailLong->node().localPosition(), engine::Vec3(0, 0, 0));
  EXPECT_EQ(again.rigid->position(), Vec2(-2, -6));

  // It plays as a new one: it flies, draws its trails and pushes the bar.
  const float barStart = rig.bar->position().y;
  rig.world().stepSeconds(0.1);
  EXPECT_GT(again.rigid->position().y, -6.0f + 0.5f);
  EXPECT_GT(again.trailLong->pointCount(), 1);
  rig.world().stepSeconds(1.0);
  EXPECT_GT(rig.bar->position().y, barStart);
  EXPECT_EQ(p.activeBalls, 0);
  EXPECT_EQ(p.ballPool.KeptCount(), 1);
}

TEST(BallPoolTest, BallsCollectedInTheNetAreReusedAtOnceAndWaitOutsideTheContainer) {
  ShooterRig rig;
  rig.startMatch();
  Player& p = *rig.human;
  // Made at the spawn point, inside the net, and held there until the net takes them.
  std::vector<Ball*> made;
  for (int i = 0; i < 3; ++i) {
    Ball& b = rig.fire(p, Vec2(p.spawnPoint->position()), {0, 1});
    b.speed = 0;
    made.push_back(&b);
  }
  rig.world().stepSeconds(rig.pref->securityTime + 0.1);
  EXPECT_EQ(p.ballPool.KeptCount(), 3);
  EXPECT_EQ(p.ballContainer->childCount(), 0) << "gate caps count the container's balls: kept ones are not there";
  Ball& next = rig.fire(p, {0, -6}, {0, 1});
  EXPECT_NE(std::find(made.begin(), made.end(), &next), made.end());
  EXPECT_EQ(p.ballContainer->childCount(), 1);
  EXPECT_EQ(p.ballPool.KeptCount(), 2);
}

TEST(BallPoolTest, ANewMatchForgetsTheBallsStillInFlightAndKeepsTheKeptOnes) {
  ShooterRig rig;
  rig.startMatch();
  Player& p = *rig.human;
  p.ballNumber = 0;
  Ball& kept = endAtTheBar(rig);
  // One ends in the frame the match restarts: its container goes at once, with it.
  Ball& inFlight = rig.fire(p, {1, -1}, {0.1f, 1});
  ASSERT_NE(&inFlight, &kept);
  p.BallDestroyed(inFlight);
  p.RestartForGame();
  rig.world().stepFrames(1);
  EXPECT_EQ(p.ballPool.KeptCount(), 1);
  p.ClearTrails();  // the gone ball's trail goes too
  EXPECT_EQ(p.trailContainer->childCount(), 1);
  rig.world().stepFrames(1);
  EXPECT_EQ(p.trailContainer->childCount(), 0);
  Ball& reused = rig.fire(p, {0, -6}, {0, 1});
  EXPECT_EQ(&reused, &kept);
  EXPECT_EQ(p.ballPool.KeptCount(), 0);
  EXPECT_EQ(reused.node().parent(), p.ballContainer.get());
}

TEST(BallPoolTest, TheLastKeptOfTheReadyBallsComesBackFirstWhenEverItsTrailCameBack) {
  ShooterRig rig;
  rig.startMatch();
  Player& p = *rig.human;
  p.ballNumber = 0;
  // Kept first, its long trail left where it ended until the next volley.
  Ball& atTheBar = endAtTheBar(rig);
  std::vector<Ball*> inTheNet;
  for (int i = 0; i < 2; ++i) {
    Ball& b = rig.fire(p, Vec2(p.spawnPoint->position()), {0, 1});
    b.speed = 0;
    inTheNet.push_back(&b);
  }
  rig.world().stepSeconds(rig.pref->securityTime + 0.1);
  p.ClearTrails();
  ASSERT_EQ(p.ballPool.KeptCount(), 3);
  // The ball whose trail came back last still goes by when it was kept, first: it comes back last.
  const Ball* firstBack = &rig.fire(p, {0, -6}, {0, 1});
  const Ball* secondBack = &rig.fire(p, {1, -6}, {0, 1});
  EXPECT_NE(std::find(inTheNet.begin(), inTheNet.end(), firstBack), inTheNet.end());
  EXPECT_NE(std::find(inTheNet.begin(), inTheNet.end(), secondBack), inTheNet.end());
  EXPECT_NE(firstBack, secondBack);
  EXPECT_EQ(&rig.fire(p, {-1, -6}, {0, 1}), &atTheBar);
  EXPECT_EQ(p.ballPool.KeptCount(), 0);
}

}  // namespace
