// The shooters in the shipped game scene: a player's start tap, drag and release, the look of
// the balls, the AI's first turn, and the autoplay bot driving the same input.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/AutoPlayer.h"
#include "arena/LevelManager.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TextLabel3D.h"
#include "engine/render/TrailRenderer.h"
#include "game/GameManager.h"
#include "game/PrefAndConst.h"
#include "shooters/Ball.h"
#include "shooters/Player.h"
#include "support/GameWorld.h"
#include "ui/CameraManager.h"
#include "ui/MenuManager.h"

namespace {

using engine::Vec3;
using support::GameWorld;

Player& human(GameWorld& w) { return *w.game().levelManager->playerScript; }
Player& ia(GameWorld& w) { return *w.game().levelManager->iaScript; }

// Lists the balls in the container, so the ones kept aside for reuse are left out.
std::vector<Ball*> balls(Player& p) {
  std::vector<Ball*> out;
  p.ballContainer->getComponentsInChildren(out);
  return out;
}

// Goes through a whole turn with pointer input: the start tap, the wait for the cannon, a drag to
// aim, and the release that fires.
TEST(MatchTest, StartTapThenDragAndReleaseFiresAVolleyOfTheSidesColour) {
  GameWorld w;
  Player& p = human(w);
  const int volley = w.pref().baseBalls + w.game().ballLevel;
  EXPECT_EQ(p.ballNumber, volley);
  EXPECT_EQ(p.ballNumberText->text(), std::to_string(volley));
  w.tapEmpty();
  ASSERT_TRUE(w.game().gameOn);
  EXPECT_TRUE(balls(p).empty()) << "the start tap fires nothing";
  w.world().stepSeconds(0.6);
  EXPECT_FLOAT_EQ(p.pointerContainer->localScale().x, 1) << "the cannon is up";

  w.world().press({540, 900});
  w.world().drag({440, 900}, 5);
  EXPECT_GT(p.actualPercent, 0) << "a drag to the left turns the cannon to the left";
  EXPECT_TRUE(p.pointerShow->activeInHierarchy());
  w.world().release();
  // The release puts out one ball at once. The others follow over the next half second, which is
  // why the ammunition is checked for 0 after that wait.
  ASSERT_EQ(balls(p).size(), 1u);
  Ball& first = *balls(p)[0];
  EXPECT_EQ(first.skin->material().color, p.playerMaterial->color);
  EXPECT_EQ(first.trail->colorGradient().evaluate(0), p.trailColor->evaluate(0));
  EXPECT_EQ(first.node().tag(), "Ball");
  // A positive actualPercent turns the cannon to the left, so the ball's x is negative.
  EXPECT_LT(first.direction.x, 0);
  EXPECT_GT(first.direction.y, 0);
  w.world().stepSeconds(0.5);
  EXPECT_EQ(p.ballNumber, 0);
  EXPECT_EQ(p.ballNumberText->text(), "0");
  // The AI's side has its own colour.
  EXPECT_NE(ia(w).playerMaterial->color, p.playerMaterial->color);
}

TEST(MatchTest, WithTapAimingATapOnTheArenaAimsWhereItLands) {
  GameWorld w;
  w.game().tapAiming = true;
  Player& p = human(w);
  w.tapEmpty();
  w.world().stepSeconds(1.5);  // the camera has reached its match pose
  const Vec3 target{-2.5f, -3.0f, 0};
  // The tap's pixel is worked out from a world point through the live camera, so the wait above
  // matters: a camera still moving would make the pixel stand for another place.
  const Vec3 pixel = w.game().cameraScript->thisCamera->worldToScreenPoint(target);
  w.world().press({pixel.x, pixel.y});
  const Vec3 v = target - p.node().position();
  const Vec3 up = p.pointerContainer->up();
  // Both angles are measured about z from straight up, positive to the left, so the cannon's up
  // vector can be compared with the line from the shooter to the target. The tolerance is 0.01
  // radians, a little over half a degree.
  EXPECT_NEAR(std::atan2(-up.x, up.y), std::atan2(-v.x, v.y), 0.01);
  w.world().release();
  ASSERT_EQ(balls(p).size(), 1u);
  const engine::Vec2 heading = glm::normalize(balls(p)[0]->direction);
  EXPECT_NEAR(heading.x, glm::normalize(engine::Vec2(v)).x, 0.01);
}

TEST(MatchTest, TheAIFiresTowardThePlayerAfterItsOpeningDelay) {
  GameWorld w;
  Player& opponent = ia(w);
  w.tapEmpty();
  EXPECT_FALSE(opponent.canShoot);
  // The AI first sits out its opening delay and then takes its aiming time; the extra 0.2 s lets
  // the first ball leave.
  w.world().stepSeconds(opponent.timeBeforeIAFirstShoot + opponent.timeToAim + 0.2);
  const std::vector<Ball*> fired = balls(opponent);
  // Stops the test here when nothing was fired, since the loop below would pass on an empty list.
  ASSERT_FALSE(fired.empty());
  for (Ball* b : fired) {
    EXPECT_LT(b->direction.y, 0);
    EXPECT_EQ(b->skin->material().color, opponent.playerMaterial->color);
    EXPECT_EQ(b->skinned->material().color, opponent.playerMaterial->color);
  }
}

// The order under test: the bar passes the net and gameOn goes off, the balls still out come to
// their end, gameFinished turns true, and then the win menu shows.
TEST(MatchTest, TheWinScreenWaitsForThePlayersLastBall) {
  GameWorld w;
  Player& p = human(w);
  LevelManager& level = *w.game().levelManager;
  w.tapEmpty();
  w.world().stepSeconds(0.6);
  // One push from the AI's net, with the AI frozen: the first ball on the bar wins the match.
  level.iaScript->FreezeState(true);
  level.centralBar->node().setPosition({0, level.iaScript->filet->position().y - 0.05f, 0});
  w.world().press({540, 900});
  w.world().release();
  // A bound of 600 frames is 10 s, shorter than the 15 s freeze budget, so the AI stays frozen for
  // as long as the loop can run.
  int frames = 0;
  while (w.game().gameOn && frames++ < 600) w.world().stepFrames(1);
  ASSERT_FALSE(w.game().gameOn) << "the bar passed the AI's net";
  // The level has already gone up at the moment of the win, before the menu appears.
  EXPECT_EQ(w.game().level, 2);
  EXPECT_GT(p.activeBalls + p.ballNumber, 0) << "the rest of the volley is still to end";
  EXPECT_FALSE(w.menu().winMenu->activeInHierarchy());
  w.world().stepSeconds(3);
  EXPECT_EQ(p.activeBalls, 0);
  EXPECT_TRUE(w.game().gameFinished);
  EXPECT_TRUE(w.menu().winMenu->activeInHierarchy());
}

TEST(MatchTest, TheBotStartsAMatchAndShootsThroughThePointer) {
  GameWorld w;
  auto* bot = w.scene().createNode("AutoPlayer")->addComponent<AutoPlayer>(3);
  w.world().stepSeconds(2);
  EXPECT_TRUE(w.game().gameOn);
  EXPECT_EQ(bot->matchesStarted(), 1);
  int fired = 0;
  for (int i = 0; i < 600; ++i) {
    const int before = human(w).activeBalls;
    w.world().stepFrames(1);
    // Adds the rises in the live ball count and ignores the drops. A ball that ends in the same
    // frame as another is fired hides that shot, so the sum can be too low but not too high, and
    // the check below asks for at least a base volley.
    fired += std::max(0, human(w).activeBalls - before);
  }
  EXPECT_GE(bot->shots(), 1);
  EXPECT_GE(fired, w.pref().baseBalls);
}

TEST(MatchTest, WithTapAimingTheBotAimsByTappingAndFires) {
  GameWorld w;
  w.game().tapAiming = true;
  auto* bot = w.scene().createNode("AutoPlayer")->addComponent<AutoPlayer>(9);
  w.world().stepSeconds(6);
  EXPECT_GE(bot->shots(), 1);
  // Balls from the bot's shot may be in flight or already collected, so the two counts are added.
  EXPECT_GT(human(w).activeBalls + static_cast<int>(human(w).ballRecolted), 0);
}

// Forces a quick loss, then leaves the bot alone: it has to get past the lose screen and start the
// second match by itself.
TEST(MatchTest, AfterALossTheBotRestartsAndPlaysTheNextMatch) {
  GameWorld w;
  auto* bot = w.scene().createNode("AutoPlayer")->addComponent<AutoPlayer>(5);
  LevelManager& level = *w.game().levelManager;
  w.world().stepSeconds(2);
  ASSERT_TRUE(w.game().gameOn);
  // One push from the player's net, with the player's cannon frozen: the AI's first ball on
  // the bar loses the match.
  level.playerScript->FreezeState(true);
  level.centralBar->node().setPosition({0, level.playerScript->filet->position().y + 0.05f, 0});
  int frames = 0;
  while (w.game().gameOn && frames++ < 1200) w.world().stepFrames(1);
  ASSERT_FALSE(w.game().gameOn);
  // Checked in the very frame the match ends, with no wait for balls as in the win test.
  EXPECT_TRUE(w.menu().loseMenu->activeInHierarchy());
  // Starts over, or the frames spent waiting for the loss would be taken from the 600 allowed for
  // the restart.
  frames = 0;
  while (!w.game().gameOn && frames++ < 600) w.world().stepFrames(1);
  EXPECT_TRUE(w.game().gameOn);
  EXPECT_EQ(bot->matchesStarted(), 2);
}

}  // namespace
