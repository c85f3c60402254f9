// Volleys, continuous fire and the AI's opening delay, timed frame by frame.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/TextLabel3D.h"
#include "game/GameManager.h"
#include "game/PrefAndConst.h"
#include "shooters/Ball.h"
#include "shooters/Player.h"
#include "shooters/ShooterRig.h"

namespace {

using shooters_test::ShooterRig;

// Equal to the rig's fixed step, so a count of frames converts directly to seconds.
constexpr double kFrame = 1.0 / 60.0;

// Runs `seconds` frame by frame and returns the times (from now) at which `p` created balls.
std::vector<double> creationTimes(ShooterRig& rig, Player& p, double seconds, std::vector<int>* counts = nullptr) {
  std::vector<double> times;
  std::set<int> seen;
  // Balls already in flight are marked as seen first, so only those created during the run are
  // reported.
  for (Ball* b : rig.balls(p)) seen.insert(b->instanceId());
  // Adding 0.5 rounds to the nearest frame. Without it a quotient such as 29.9999 for half a
  // second would be cut to 29.
  const int frames = static_cast<int>(seconds / kFrame + 0.5);
  for (int f = 0; f < frames; ++f) {
    rig.world().stepFrames(1);
    // The insert succeeds only the first time an id turns up, so a ball is timed once, at the end
    // of the frame that made it. One that is created and gone within a single step is not noticed.
    for (Ball* b : rig.balls(p))
      if (seen.insert(b->instanceId()).second) times.push_back((f + 1) * kFrame);
    if (counts) counts->push_back(p.ballNumber);
  }
  return times;
}

TEST(VolleyTest, ThreeBallsLeaveTimeBetweenBallsApartAndTheCannonIsBackAfter) {
  ShooterRig rig;
  rig.openField();
  rig.startMatch();
  Player& p = *rig.human;
  ASSERT_EQ(p.ballNumber, 3);
  rig.world().stepSeconds(0.3);
  rig.world().press({540, 300});
  rig.world().release();  // the volley's first ball leaves in this frame
  ASSERT_EQ(p.ballContainer->childCount(), 1);
  EXPECT_EQ(p.ballNumber, 2);
  EXPECT_FALSE(p.canShoot);
  EXPECT_FALSE(p.allBallReturned);
  std::vector<int> counts;
  // The first ball left in the release frame and is already counted as seen, so two of the three
  // remain to be timed, at about 0.217 s and 0.433 s.
  const std::vector<double> times = creationTimes(rig, p, 1.0, &counts);
  ASSERT_EQ(times.size(), 2u);
  // Each ball after the first waits one frame for the unfreeze test, then 0.2 s.
  EXPECT_NEAR(times[0], 0.2 + kFrame, kFrame + 1e-6);
  EXPECT_NEAR(times[1] - times[0], 0.2 + kFrame, kFrame + 1e-6);
  EXPECT_EQ(p.ballNumber, 0);
  EXPECT_TRUE(p.canShoot);
  EXPECT_FALSE(p.allBallReturned) << "its balls are still flying";
  EXPECT_EQ(p.ballNumberText->text(), "0");
  for (Ball* b : rig.balls(p)) EXPECT_EQ(b->power, 1);
}

TEST(VolleyTest, CanShootComesBackAboutSixTenthsOfASecondAfterTheRelease) {
  ShooterRig rig;
  rig.openField();
  rig.startMatch();
  Player& p = *rig.human;
  rig.world().stepSeconds(0.3);
  rig.world().press({540, 300});
  rig.world().release();
  int frames = 0;
  // The limit of 120 frames, two seconds, makes a cannon that never comes back fail the check
  // below instead of looping for ever.
  while (!p.canShoot && frames < 120) {
    rig.world().stepFrames(1);
    ++frames;
  }
  // Three balls mean three waits, the last one after the final ball: 3 * (0.2 s + one frame) =
  // 0.65 s, or 39 frames, with two frames allowed either way.
  EXPECT_NEAR(frames * kFrame, 0.6 + 3 * kFrame, 2 * kFrame);
}

TEST(VolleyTest, ARefillWhileFiringLengthensTheVolley) {
  ShooterRig rig;
  rig.openField();
  rig.startMatch();
  Player& p = *rig.human;
  rig.world().stepSeconds(0.3);
  rig.world().press({540, 300});
  rig.world().release();
  ASSERT_EQ(p.ballNumber, 2);
  // The only live ball ends at once (as on the bar): the side refills mid-volley.
  p.BallDestroyed(*rig.balls(p)[0]);
  // The count goes from 2 back up to 3, so this volley fires four balls in all: the one just ended
  // and three more.
  EXPECT_EQ(p.ballNumber, rig.pref->baseBalls);
  EXPECT_TRUE(p.allBallReturned);
  const std::vector<double> times = creationTimes(rig, p, 1.5);
  EXPECT_EQ(times.size(), static_cast<size_t>(rig.pref->baseBalls)) << "the volley goes on from the refilled count";
  EXPECT_EQ(p.ballNumber, 0);
}

TEST(VolleyTest, AVolleyWithNothingToFireGivesTheCannonBackAtOnce) {
  ShooterRig rig;
  rig.startMatch();
  Player& p = *rig.human;
  p.ballNumber = 0;
  // No frame is stepped here: the sequence runs up to its first wait inside startSequence, and an
  // empty volley reaches its end there.
  EXPECT_TRUE(p.startSequence(p.LaunchBalls()));
  EXPECT_TRUE(p.canShoot);
  EXPECT_FALSE(p.allBallReturned);
  EXPECT_EQ(p.ballContainer->childCount(), 0);
}

TEST(VolleyTest, VolleyStartClearsTheLongTrailsOfEarlierBalls) {
  ShooterRig rig;
  rig.startMatch();
  Player& p = *rig.human;
  rig.scene().createNode("OldTrail", p.trailContainer.get());
  (void)p.startSequence(p.LaunchBalls());
  // One frame passes before the count, so a removal put off until the end of the frame is still
  // accepted.
  rig.world().stepFrames(1);
  EXPECT_EQ(p.trailContainer->childCount(), 0);
}

TEST(VolleyTest, AFrozenShooterFiresNoFurtherBallUntilUnfrozen) {
  ShooterRig rig;
  rig.openField();
  rig.startMatch();
  Player& ia = *rig.ia;
  ia.FreezeState(true);
  (void)ia.startSequence(ia.LaunchBalls());
  // The first ball leaves at once and hangs, without the frozen look (it came after the freeze).
  ASSERT_EQ(ia.ballContainer->childCount(), 1);
  EXPECT_FALSE(rig.balls(ia)[0]->snowFx->activeSelf());
  EXPECT_TRUE(creationTimes(rig, ia, 1.0).empty());
  ia.FreezeState(false);
  // The two balls left over need two waits of about 0.217 s, 0.433 s together, which fits in the
  // half second.
  EXPECT_EQ(creationTimes(rig, ia, 0.5).size(), 2u);
  EXPECT_FALSE(ia.canShoot) << "the AI's cannon is given back by its own turn, not by a volley";
}

// The interval is the expected gap in seconds. Cohort cases follow 2 + 0.5 * level balls a second,
// so level 0 gives 0.5 s. The boost case stays at 0.2 s although level 7 would give 5.5 a second
// by that sum.
struct RateCase {
  const char* name;
  bool once;
  int ballLevel;
  double interval;
};

class ContinuousFireTest : public ::testing::TestWithParam<RateCase> {};

TEST_P(ContinuousFireTest, FiresSingleBallsAtTheRate) {
  const RateCase& c = GetParam();
  ShooterRig rig;
  rig.openField();
  // Level and mode are set before startMatch and StartGame, so both the reset and the first shot
  // run with them.
  rig.game->ballLevel = c.ballLevel;
  rig.game->continuousShooting = true;
  rig.game->continuousOnce = c.once;
  rig.startMatch();
  Player& p = *rig.human;
  EXPECT_NEAR(p.ContinuousRate(), 1.0 / c.interval, 1e-5);
  p.StartGame();
  ASSERT_EQ(p.ballContainer->childCount(), 1) << "the first ball leaves as the match starts";
  const std::vector<double> times = creationTimes(rig, p, 1.5);
  // At the slowest rate, one ball every 0.5 s, the 1.5 s window has room for just three.
  ASSERT_GE(times.size(), 3u);
  EXPECT_NEAR(times[0], c.interval, kFrame + 1e-6);
  for (size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], c.interval, kFrame + 1e-6);
  // The fire stops with the match.
  rig.game->gameOn = false;
  // A wait already running when the match ends is given time to run out, and only then is silence
  // expected.
  rig.world().stepSeconds(c.interval + kFrame);
  EXPECT_TRUE(creationTimes(rig, p, 1.0).empty());
}

INSTANTIATE_TEST_SUITE_P(Rates, ContinuousFireTest,
                         ::testing::Values(RateCase{"BoostFiveAcrossLevels", true, 7, 0.2},
                                           RateCase{"CohortLevelFour", false, 4, 0.25},
                                           RateCase{"CohortLevelZero", false, 0, 0.5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VolleyTest, AIWaitsItsOpeningDelayBeforeItsFirstTurn) {
  ShooterRig rig;
  rig.openField();
  rig.startMatch();
  Player& ia = *rig.ia;
  ia.StartGame();
  EXPECT_FALSE(ia.canShoot);
  // The rig sets the delay to 1 s, so this stops at 0.95 s, just short of the first turn. The
  // later step passes 1 s and leaves room for aiming.
  rig.world().stepSeconds(ia.timeBeforeIAFirstShoot - 0.05);
  EXPECT_FALSE(ia.canShoot);
  EXPECT_EQ(ia.ballContainer->childCount(), 0);
  rig.world().stepSeconds(0.1 + ia.timeToAim + 0.05);
  EXPECT_GE(ia.ballContainer->childCount(), 1) << "the AI's turn has fired";
  for (Ball* b : rig.balls(ia)) EXPECT_LT(b->direction.y, 0) << "toward the human's side";
}

}  // namespace
