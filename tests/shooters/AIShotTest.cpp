// The AI's turn: where it aims (a random aim without gates, one of its gates in the fixed mode,
// a candidate ranked by the player's rating in the adaptive mode), its pace after a shot, its
// ball bonus, its silence while frozen, and its wandering aim in continuous mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/GameManager.h"
#include "shooters/AIGateRig.h"
#include "shooters/Ball.h"
#include "shooters/PercentAndBallPower.h"
#include "shooters/Player.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using shooters_test::placeGate;
using shooters_test::ShooterRig;

constexpr double kFrame = 1.0 / 60.0;

// The signed angle in degrees, counter-clockwise, from `from` to `to` in the xy plane.
float angleBetween(Vec2 from, Vec2 to) {
  return std::atan2(from.x * to.y - from.y * to.x, from.x * to.x + from.y * to.y) * engine::kRadToDeg;
}

// An angle brought into (-180, 180].
float wrapped(float degrees) {
  while (degrees > 180) degrees -= 360;
  while (degrees <= -180) degrees += 360;
  return degrees;
}

// The AI's turn started by hand, as its per-frame work would: its aim is chosen at once.
void startTurn(ShooterRig& rig) {
  rig.ia->RestartForGame();  // stops an earlier turn
  rig.ia->startSequence(rig.ia->ShootSequence());
}

TEST(AIShotTest, CandidateRankFollowsTheTensDigitOfTheRating) {
  const struct {
    int n;
    int index[10];
  } tables[] = {
      {5, {0, 0, 0, 1, 1, 2, 2, 3, 3, 4}},
      {8, {0, 0, 1, 2, 3, 3, 4, 5, 6, 7}},
      {10, {0, 0, 1, 2, 3, 4, 5, 6, 7, 8}},
  };
  for (const auto& t : tables)
    for (int d = 0; d < 10; ++d)
      for (int elo : {1000 + 10 * d, 1209 + 10 * d, 10 * d, 2300 + 10 * d})
        EXPECT_EQ(Player::CandidateIndex(elo, t.n), t.index[d]) << "n " << t.n << " elo " << elo;
  EXPECT_EQ(Player::CandidateIndex(1234, 10), 2);
  EXPECT_EQ(Player::CandidateIndex(1190, 10), 8);
  EXPECT_EQ(Player::CandidateIndex(1100, 10), 0);
  // A negative rating has a negative tens digit: the weakest.
  EXPECT_EQ(Player::CandidateIndex(-90, 10), 0);
  EXPECT_EQ(Player::CandidateIndex(1290, 1), 0);
}

TEST(AIShotTest, PaceFactorIsTheRatingsLastDigitOverTwenty) {
  for (const auto& [elo, f] : {std::pair{1234, 0.2f}, {1190, 0.0f}, {1239, 0.45f}, {1001, 0.05f}, {-7, -0.35f}})
    EXPECT_FLOAT_EQ(Player::PaceFactor(elo), f) << "elo " << elo;
}

TEST(AIShotTest, BallBonusFollowsTheRatingOrTheLevelWithinItsBounds) {
  ShooterRig rig;
  rig.pref->maxBallsIA = 5;
  rig.pref->baseBalls = 3;
  rig.pref->addBallEveryLevelIA = 3;
  const struct {
    bool adaptive;
    int level, eloAboveBase, expected;
  } cases[] = {
      {true, 1, 250, 2},    {true, 1, -150, -1},  // truncation toward zero
      {true, 1, 99, 0},     {true, 1, 5000, 5},   // at most maxBallsIA
      {true, 1, -5000, -2},                        // never below 1 - baseBalls
      {false, 7, 0, 2},     {false, 30, 0, 5},   {false, 2, 0, 0},
  };
  for (const auto& c : cases) {
    rig.game->AdaptiveAI = c.adaptive;
    rig.game->level = c.level;
    rig.game->elo = rig.pref->baseElo + c.eloAboveBase;
    engine::Log::Capture log;
    EXPECT_EQ(rig.ia->GetIABalls(), c.expected) << "adaptive " << c.adaptive << " level " << c.level << " elo "
                                                << rig.game->elo;
    const std::string line =
        "With an elo of " + std::to_string(rig.game->elo) + " the ia gain " + std::to_string(c.expected) + "balls";
    EXPECT_EQ(log.contains(line), c.adaptive) << log.text();
  }
}

TEST(AIShotTest, WithoutGatesItAimsAnywhereWithinItsRange) {
  ShooterRig rig;
  rig.startMatch();
  std::set<float> aims;
  for (std::uint32_t seed = 0; seed < 20; ++seed) {
    engine::Random::shared().seed(seed);
    startTurn(rig);
    EXPECT_FALSE(rig.ia->canShoot) << "one turn at a time";
    EXPECT_GE(rig.ia->actualPercent, -1);
    EXPECT_LE(rig.ia->actualPercent, 1);
    aims.insert(rig.ia->actualPercent);
  }
  EXPECT_GT(aims.size(), 15u);
}

// The fixed strength: each turn aims straight at one of its side's gates, chosen at random,
// even one beyond the cannon's range.
TEST(AIShotTest, FixedModeAimsAtARandomGateOfItsSide) {
  ShooterRig rig;
  rig.startMatch();
  const std::vector<Vec2> at = {{-3, 4}, {0, 3}, {3, 5}, {4.8f, 7.2f}};
  for (Vec2 p : at) rig.ia->multiplicatorOnSide.emplace_back(&placeGate(rig, p, 2));
  // The AI's cannon at rest points straight down the arena.
  const Vec2 shooter{rig.ia->node().position()};
  std::vector<float> expected;
  for (Vec2 p : at) expected.push_back(angleBetween({0, -1}, p - shooter) / rig.ia->angleMax);
  ASSERT_GT(std::abs(expected[3]), 1) << "the last gate lies beyond the cannon's range";

  std::set<std::size_t> chosen;
  for (std::uint32_t seed = 0; seed < 40; ++seed) {
    engine::Random::shared().seed(seed);
    startTurn(rig);
    const auto it = std::find_if(expected.begin(), expected.end(),
                                 [&](float e) { return std::abs(e - rig.ia->actualPercent) < 1e-4f; });
    ASSERT_NE(it, expected.end()) << "aim " << rig.ia->actualPercent << " is at no gate";
    chosen.insert(static_cast<std::size_t>(it - expected.begin()));
  }
  EXPECT_EQ(chosen.size(), at.size()) << "every gate gets its turn";

  // Once turned, the cannon fires straight at the chosen gate.
  engine::Random::shared().seed(3);
  startTurn(rig);
  const float percent = rig.ia->actualPercent;
  rig.world().stepSeconds(rig.ia->timeToAim + 2 * kFrame);
  const std::vector<Ball*> fired = rig.balls(*rig.ia);
  ASSERT_FALSE(fired.empty());
  const std::size_t gate = static_cast<std::size_t>(
      std::find_if(expected.begin(), expected.end(), [&](float e) { return std::abs(e - percent) < 1e-4f; }) -
      expected.begin());
  const Vec2 toGate = glm::normalize(at[gate] - shooter);
  const Vec2 heading = glm::normalize(fired[0]->direction);
  EXPECT_NEAR(heading.x, toGate.x, 1e-3);
  EXPECT_NEAR(heading.y, toGate.y, 1e-3);
  // Read as the wait ends, in the frame before the turn's last tween step: within a hair of it.
  EXPECT_NEAR(wrapped(rig.ia->lastRotation.z), wrapped(rig.ia->angleMax * percent), 0.1)
      << "the next turn starts from this aim";
}

// The adaptive strength: ten candidates, one in each tenth of the range, scored by their paths
// through the gates and sorted weakest first; the rating's tens digit picks the rank.
TEST(AIShotTest, AdaptiveModeTakesTheCandidateOfTheRatingsRank) {
  ShooterRig rig;
  rig.startMatch();
  rig.game->AdaptiveAI = true;
  rig.pref->directionCheckNumber = 10;
  // A line of gates of growing power across the AI's half, and a second line below it.
  for (int i = 0; i < 5; ++i) {
    rig.ia->multiplicatorOnSide.emplace_back(&placeGate(rig, {-4.0f + 2.0f * i, 4}, i + 1));
    rig.ia->multiplicatorOnSide.emplace_back(&placeGate(rig, {-4.0f + 2.0f * i, 2}, 5 - i));
  }
  const int n = rig.pref->directionCheckNumber;

  engine::Random::shared().seed(11);
  const std::vector<PercentAndBallPower> candidates = rig.ia->ScoreCandidates(n);
  ASSERT_EQ(candidates.size(), static_cast<std::size_t>(n));
  std::vector<int> perSlice(static_cast<std::size_t>(n), 0);
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const PercentAndBallPower& c = candidates[i];
    if (i > 0) {
      EXPECT_LE(candidates[i - 1].ballPower, c.ballPower) << "weakest first";
    }
    const int slice = std::clamp(static_cast<int>((1 - c.percent) * n / 2), 0, n - 1);
    perSlice[static_cast<std::size_t>(slice)] += 1;
    rig.ia->pointerContainer->setLocalRotation(engine::angleAxis(rig.ia->angleMax * c.percent, {0, 0, 1}));
    EXPECT_EQ(c.ballPower, rig.ia->PathPower(rig.ia->pointerContainer->up())) << "aim " << c.percent;
  }
  EXPECT_EQ(perSlice, std::vector<int>(static_cast<std::size_t>(n), 1)) << "one aim in each tenth of the range";
  EXPECT_LT(candidates.front().ballPower, candidates.back().ballPower) << "the gates make the aims differ";

  for (int elo : {1100, 1234, 1190, 1050}) {
    rig.game->elo = elo;
    const int index = Player::CandidateIndex(elo, n);
    engine::Random::shared().seed(11);
    engine::Log::Capture log;
    startTurn(rig);
    const PercentAndBallPower& chosen = candidates[static_cast<std::size_t>(index)];
    EXPECT_FLOAT_EQ(rig.ia->actualPercent, chosen.percent) << "elo " << elo;
    const std::string line = "Choose possibility " + std::to_string(index) + " with ballpower of " +
                             std::to_string(chosen.ballPower) + " because of elo " + std::to_string(elo);
    EXPECT_TRUE(log.contains(line)) << log.text();
    EXPECT_EQ(log.count("Found "), static_cast<std::size_t>(n)) << "one path per candidate";
  }
}

// Time from the turn's volley to the AI being ready again, with a pause bound of 1 s both ways.
double pauseAfterShot(ShooterRig& rig) {
  rig.ia->minTimeBeforeShooting = 1;
  rig.ia->maxTimeBeforeShooting = 1;
  rig.ia->canShoot = true;
  int fired = -1;
  for (int f = 0; f < 600; ++f) {
    rig.world().stepFrames(1);
    if (fired < 0 && !rig.balls(*rig.ia).empty()) fired = f;
    if (fired >= 0 && rig.ia->canShoot) return (f - fired) * kFrame;
  }
  return -1;
}

TEST(AIShotTest, AdaptivePauseShortensWithTheRatingsLastDigit) {
  const struct {
    bool adaptive;
    int elo;
    double pause;
    const char* line;
  } cases[] = {
      {true, 1234, 0.8, "With an elo of 1234 the ia will shoot 0.2 faster"},
      {true, 1190, 1.0, "With an elo of 1190 the ia will shoot 0 faster"},
      {false, 1234, 1.0, nullptr},
  };
  for (const auto& c : cases) {
    ShooterRig rig;
    rig.openField();
    rig.startMatch();
    rig.game->AdaptiveAI = c.adaptive;
    rig.game->elo = c.elo;
    engine::Log::Capture log;
    EXPECT_NEAR(pauseAfterShot(rig), c.pause, 1.5 * kFrame) << "elo " << c.elo << " adaptive " << c.adaptive;
    if (c.line) {
      EXPECT_TRUE(log.contains(c.line)) << log.text();
    } else {
      EXPECT_FALSE(log.contains("faster"));
    }
  }
}

TEST(AIShotTest, AFrozenAIStartsNoTurnUntilTheFreezeRunsOut) {
  ShooterRig rig;
  rig.startMatch();
  rig.ia->canShoot = true;
  rig.ia->FreezeState(true);
  rig.ia->freezeTimer = 1;
  rig.world().stepSeconds(0.9);
  EXPECT_TRUE(rig.balls(*rig.ia).empty());
  EXPECT_TRUE(rig.ia->canShoot) << "no turn was started";
  rig.world().stepSeconds(0.2 + rig.ia->timeToAim + 0.1);
  EXPECT_FALSE(rig.ia->freeze);
  EXPECT_FALSE(rig.balls(*rig.ia).empty()) << "it fires once thawed";
}

// Cohort continuous mode: the AI's aim keeps wandering to new random aims within its range while
// continuous fire shoots along it; it stops once the match is over.
TEST(AIShotTest, ContinuousModeAimWandersAndTheBallsFollowIt) {
  ShooterRig rig;
  rig.openField();
  rig.startMatch();
  rig.game->continuousShooting = true;
  rig.game->continuousOnce = false;
  Player& ia = *rig.ia;
  ia.StartGame();
  std::set<int> aims;        // settled aims, in whole degrees
  std::set<int> directions;  // ball headings, in whole degrees
  std::set<int> seenBalls;
  for (int f = 0; f < 6 * 60; ++f) {
    rig.world().stepFrames(1);
    const float z = wrapped(ia.pointerContainer->localEulerAngles().z);
    EXPECT_LE(std::abs(z), ia.angleMax + 1e-3f) << "frame " << f;
    aims.insert(static_cast<int>(std::lround(ia.angleMax * ia.actualPercent)));
    for (Ball* b : rig.balls(ia))
      if (seenBalls.insert(b->instanceId()).second) {
        const float heading = std::atan2(b->direction.x, b->direction.y) * engine::kRadToDeg;
        directions.insert(static_cast<int>(std::lround(heading)));
      }
  }
  EXPECT_GE(aims.size(), 4u);
  EXPECT_GE(directions.size(), 4u);
  EXPECT_TRUE(rig.balls(*rig.ia).size() > 0);

  rig.game->gameOn = false;
  rig.world().stepSeconds(ia.timeToAim + ia.maxTimeBeforeShooting + 0.1);
  const float settled = ia.actualPercent;
  const Vec3 aim = ia.pointerContainer->up();
  rig.world().stepSeconds(3);
  EXPECT_EQ(ia.actualPercent, settled) << "no new aim once the match is over";
  EXPECT_NEAR(glm::distance(ia.pointerContainer->up(), aim), 0, 1e-5);
}

}  // namespace
