// The trajectory estimate the AI ranks its aims with: the traced path (bounces forced toward the
// opponent, the stop at the bar, the length budget, the segment cap) and the product of the
// shown gates it crosses.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "shooters/AIGateRig.h"
#include "shooters/PathTracer.h"
#include "shooters/Player.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using shooters_test::placeGate;
using shooters_test::ShooterRig;

struct Gate {
  Vec2 at;
  int power;
  enum Shown { On, TriggerOff, ComponentOff } shown = On;
};

struct PowerCase {
  const char* name;
  Vec3 dir;  // from the human's spawn point (0, -7.5), toward the bar at y = 0
  std::vector<Gate> gates;
  int expected;
  int met;
};

class PathPowerTest : public ::testing::TestWithParam<PowerCase> {};

TEST_P(PathPowerTest, MultipliesThePowersOfTheShownGatesOnThePath) {
  const PowerCase& c = GetParam();
  ShooterRig rig;
  for (const Gate& g : c.gates) {
    Multiplicator& m = placeGate(rig, g.at, g.power);
    if (g.shown == Gate::TriggerOff) m.colid->setEnabled(false);
    if (g.shown == Gate::ComponentOff) m.setEnabled(false);
  }
  engine::Log::Capture log;
  EXPECT_EQ(rig.human->PathPower(glm::normalize(c.dir)), c.expected);
  const std::string line =
      "Found " + std::to_string(c.met) + " multi for a total power of " + std::to_string(c.expected);
  EXPECT_EQ(log.count(line), 1u) << log.text();
  EXPECT_FALSE(log.contains("PreviewTrajectory exit infinity loop"));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, PathPowerTest,
    ::testing::Values(
        PowerCase{"NoGateReachesTheBar", {0, 1, 0}, {}, 1, 0},
        PowerCase{"TwoGatesTwoAndThree", {0, 1, 0}, {{{0, -5}, 2}, {{0, -3}, 3}}, 6, 2},
        PowerCase{"OneGateOfPowerOne", {0, 1, 0}, {{{0, -4}, 1}}, 1, 1},
        // The right wall (inner face x = 5) is met at y = -2.5; the path comes back toward x = 2.6.
        PowerCase{"OneGateBeforeAndOneAfterABounce", {1, 1, 0}, {{{4, -3.5f}, 3}, {{3.4f, -1}, 2}}, 6, 2},
        PowerCase{"GatesBesideThePathDoNotCount", {0, 1, 0}, {{{-3, -4}, 5}, {{3, -2}, 4}}, 1, 0},
        PowerCase{"HiddenGatesDoNotCount",
                  {0, 1, 0},
                  {{{0, -5}, 5, Gate::TriggerOff}, {{0, -3}, 2}, {{0, -2}, 7, Gate::ComponentOff}},
                  2,
                  1},
        PowerCase{"BeyondTheBarDoesNotCount", {0, 1, 0}, {{{0, -4}, 2}, {{0, 3}, 5}}, 2, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PreviewTrajectoryTest, EndsAtTheBarWithTheStandOffFromItsFace) {
  ShooterRig rig;
  const std::vector<Vec3> path = rig.human->PreviewTrajectory({0, 1, 0});
  ASSERT_EQ(path.size(), 2u);
  EXPECT_EQ(path[0], rig.human->spawnPoint->position());
  // The bar's lower face is at y = -0.2; the point stays 0.1 off it.
  EXPECT_NEAR(path[1].y, -0.3f, 1e-4);
  EXPECT_NEAR(path[1].x, 0, 1e-4);
}

TEST(PreviewTrajectoryTest, WithNothingInTheWayRunsTheWholeBudgetInOneSegment) {
  ShooterRig rig;
  rig.openField();
  const std::vector<Vec3> path = rig.human->PreviewTrajectory({0, 1, 0});
  ASSERT_EQ(path.size(), 2u);
  EXPECT_NEAR(glm::distance(path[0], path[1]), PathTracer::kBudget, 1e-4);
}

TEST(PreviewTrajectoryTest, EveryPointLiesInTheSpawnPointsPlane) {
  ShooterRig rig;
  rig.ia->spawnPoint->setLocalPosition({0, -0.5f, 0.3f});
  const float z = rig.ia->spawnPoint->position().z;
  const std::vector<Vec3> path = rig.ia->PreviewTrajectory(glm::normalize(Vec3(0.8f, -0.6f, 0.2f)));
  ASSERT_GE(path.size(), 3u) << "a bounce off the wall, then the bar";
  for (const Vec3& p : path) EXPECT_FLOAT_EQ(p.z, z);
}

// A ledge right under the AI: every bounce off its top would send the path up, and is turned
// down again, so the path creeps along the ledge in short segments until the cap stops it. The
// ledge is wide and alone (no side walls) so that the creep never reaches its end.
TEST(PreviewTrajectoryTest, ALedgeTrapsTheAIsPathUntilTheSegmentCapStopsIt) {
  ShooterRig rig;
  rig.openField();
  engine::Node* ledge = rig.scene().createNode("Ledge");
  ledge->setTag("Wall");
  ledge->setLayer(8);
  ledge->setPosition({0, 5, 0});
  ledge->addComponent<engine::BoxCollider2D>()->setSize({40, 0.4f});
  // Crossed by the first segment, from the spawn point (0, 7.5) down to the ledge.
  placeGate(rig, {0.75f, 6.5f}, 3, {1, 0.3f});

  engine::Log::Capture log;
  const Vec3 dir{0.6f, -0.8f, 0};
  const std::vector<Vec3> path = rig.ia->PreviewTrajectory(dir);
  EXPECT_EQ(path.size(), 1u + PathTracer::kMaxSegments);
  EXPECT_EQ(log.count("PreviewTrajectory exit infinity loop"), 1u);
  float length = 0;
  for (std::size_t i = 1; i < path.size(); ++i) {
    EXPECT_LE(path[i].y, path[i - 1].y + 1e-4f) << "point " << i << " went back up";
    EXPECT_GT(path[i].y, 5.2f) << "point " << i << " passed through the ledge";
    length += glm::distance(path[i - 1], path[i]);
  }
  EXPECT_LT(length, PathTracer::kBudget) << "the cap, not the budget, ended it";

  log.clear();
  EXPECT_EQ(rig.ia->PathPower(dir), 3) << "the gates of the segments traced so far still count";
  EXPECT_TRUE(log.contains("Found 1 multi for a total power of 3")) << log.text();
}

TEST(PreviewTrajectoryTest, TheAIsBounceOffASideWallKeepsHeadingDown) {
  ShooterRig rig;
  // The right wall (inner face x = 5) at y = 2.5, then down-left to the bar's upper face.
  const std::vector<Vec3> path = rig.ia->PreviewTrajectory(glm::normalize(Vec3(1, -1, 0)));
  ASSERT_GE(path.size(), 3u);
  for (std::size_t i = 1; i < path.size(); ++i) EXPECT_LT(path[i].y, path[i - 1].y);
  EXPECT_NEAR(path.back().y, 0.3f, 1e-4) << "it ends on the bar's upper face";
}

}  // namespace
