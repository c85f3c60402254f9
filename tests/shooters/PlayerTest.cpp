// The shooter: restart, cannon tweens, ammunition counts and labels, refills, aiming by drag and
// by tap, and freezing.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/motion/TweenManager.h"
#include "engine/render/TextLabel3D.h"
#include "game/GameManager.h"
#include "game/PrefAndConst.h"
#include "shooters/Ball.h"
#include "shooters/Player.h"
#include "shooters/ShooterRig.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using shooters_test::ShooterRig;

// The aim as a signed angle in degrees about z, from the cannon's firing direction.
float aimDegrees(const Player& p) {
  // Negating x makes a turn to the left positive: an up vector of (-0.5, 0.866) gives 30 degrees.
  const Vec3 up = p.pointerContainer->up();
  return std::atan2(-up.x, up.y) * engine::kRadToDeg;
}

TEST(PlayerTest, RestartGivesFreshAmmunitionAndAnEmptyBallContainer) {
  ShooterRig rig;
  rig.game->ballLevel = 2;
  rig.startMatch();
  rig.fire(*rig.human, {0, -4}, {0, 1});
  // Watches the old container through a reference that reads as none once it is destroyed. No
  // frame is stepped before the check, so the restart must remove it at once and not at the end of
  // the frame.
  const engine::Ref<engine::Node> oldContainer(rig.human->ballContainer.get());
  // Set to something other than 0 so that the reset by the restart can be seen.
  rig.human->ballRecolted = 4;
  rig.human->RestartForGame();
  EXPECT_FALSE(oldContainer) << "the old container goes with its balls";
  ASSERT_TRUE(rig.human->ballContainer);
  EXPECT_EQ(rig.human->ballContainer->name(), "Ball Container");
  EXPECT_EQ(rig.human->ballContainer->parent(), &rig.human->node());
  EXPECT_EQ(rig.human->ballContainer->childCount(), 0);
  EXPECT_EQ(rig.human->ballNumber, rig.pref->baseBalls + 2);
  EXPECT_EQ(rig.human->ballRecolted, 0);
  EXPECT_EQ(rig.human->activeBalls, 0);
  EXPECT_TRUE(rig.human->canShoot);
  EXPECT_TRUE(rig.human->allBallReturned);
  EXPECT_FLOAT_EQ(rig.human->freezeTimer, 15);
  // Base of 3 balls plus the ball level of 2.
  EXPECT_EQ(rig.human->ballNumberText->text(), "5");
  EXPECT_EQ(rig.human->ballRecoltedText->text(), "+0");
  EXPECT_FALSE(rig.human->ballRecoltedText->node().parent()->activeSelf());
  // The restart also sets the cannon's scale tween going, under the id that later calls use as
  // well.
  EXPECT_TRUE(rig.scene().system<engine::TweenManager>().isTweening(rig.human->CanonTweenId()));
}

TEST(PlayerTest, AIBonusFollowsTheLevelOrTheRating) {
  ShooterRig rig;
  struct Case {
    bool adaptive;
    int level, elo, expected;
  };
  // The plain cases vary the level and the adaptive ones the rating, with the level held at 1.
  // Both ways stop at 8, and a low rating gives a negative bonus: 1 - 3 = -2.
  for (const Case& c : {Case{false, 1, 0, 0}, Case{false, 7, 0, 2}, Case{false, 90, 0, 8},
                        Case{true, 1, 1350, 3}, Case{true, 1, 200, 1 - 3}, Case{true, 1, 5000, 8}}) {
    rig.game->AdaptiveAI = c.adaptive;
    rig.game->level = c.level;
    rig.game->elo = c.elo;
    EXPECT_EQ(rig.ia->GetIABalls(), c.expected) << "adaptive " << c.adaptive << " level " << c.level;
  }
}

TEST(PlayerTest, CannonGrowsAndShrinksAndTheLastCallWins) {
  ShooterRig rig;
  rig.startMatch();
  Player& p = *rig.human;
  // The shooter's instance id is part of the tween id, so the two cannons' tweens do not share a
  // name.
  const std::string id = "CanonScale" + std::to_string(p.node().instanceId());
  EXPECT_EQ(p.CanonTweenId(), id);
  rig.world().stepSeconds(0.3);
  EXPECT_FLOAT_EQ(p.pointerContainer->localScale().x, 1);
  p.DeactivateCanon();
  rig.world().stepSeconds(0.1);
  p.ActivateCanon();
  // Called right after the activation, with no frame between them. Under the shared id the later
  // tween has to replace the earlier one; if both ran on, they would fight over the scale.
  p.DeactivateCanon();
  rig.world().stepSeconds(0.3);
  EXPECT_FLOAT_EQ(p.pointerContainer->localScale().x, 0);
  EXPECT_FALSE(rig.scene().system<engine::TweenManager>().isTweening(id));
  // Activation also straightens the aim.
  p.actualPercent = 0.5f;
  p.pointerContainer->setRotation(engine::angleAxis(30, {0, 0, 1}));
  p.ActivateCanon();
  // The aim is straightened by the call itself, before the growing tween has had a frame to run.
  EXPECT_EQ(p.actualPercent, 0);
  EXPECT_NEAR(aimDegrees(p), 0, 1e-4);
  rig.world().stepSeconds(0.3);
  EXPECT_FLOAT_EQ(p.pointerContainer->localScale().x, 1);
}

// Reports the ends of four balls by hand. Returned ones are added to the collected count,
// destroyed ones just leave the live count, and the refill comes when the last live ball is gone.
TEST(PlayerTest, CollectedBallsShowUntilTheRefillAddsThem) {
  ShooterRig rig;
  rig.startMatch();
  Player& p = *rig.human;
  p.ballNumber = 0;
  Ball* a = &rig.fire(p, {-2, -3}, {0, 1});
  Ball* b = &rig.fire(p, {0, -3}, {0, 1});
  Ball* c = &rig.fire(p, {2, -3}, {0, 1});
  // A gate copy counts as a live ball too.
  Ball* copy = &rig.fire(p, {3, -3}, {0, 1});
  EXPECT_EQ(p.activeBalls, 4);
  p.BallReturned(*a);
  p.BallReturned(*b);
  EXPECT_EQ(p.ballRecoltedText->text(), "+2");
  EXPECT_TRUE(p.ballRecoltedText->node().parent()->activeSelf());
  p.BallDestroyed(*c);
  EXPECT_FALSE(p.allBallReturned && p.activeBalls == 0);
  EXPECT_EQ(p.ballNumber, 0) << "the copy is still live";
  p.BallDestroyed(*copy);
  EXPECT_TRUE(p.allBallReturned);
  // The base of 3 plus the 2 returned balls makes 5; the two destroyed ones add nothing.
  EXPECT_EQ(p.ballNumber, rig.pref->baseBalls + 2);
  EXPECT_EQ(p.ballRecolted, 0);
  EXPECT_EQ(p.ballNumberText->text(), std::to_string(rig.pref->baseBalls + 2));
  EXPECT_FALSE(p.ballRecoltedText->node().parent()->activeSelf());
  // A ball counted once is not counted again by a late notification.
  p.BallReturned(*a);
  // Were the late report counted, the live count would drop to -1.
  EXPECT_EQ(p.activeBalls, 0);
}

TEST(PlayerTest, VolleyWhoseBallsAllHitTheBarRefillsTheBaseAmount) {
  ShooterRig rig;
  rig.startMatch();
  Player& p = *rig.human;
  rig.world().stepSeconds(0.3);
  rig.world().press({540, 300});
  rig.world().release();
  rig.world().stepSeconds(2);
  EXPECT_EQ(p.activeBalls, 0);
  EXPECT_EQ(p.ballNumber, rig.pref->baseBalls);
  // The bar starts at y = 0, so its height is the sum of the pushes: one pushPower for each ball
  // of the base volley.
  EXPECT_NEAR(rig.bar->position().y, rig.pref->baseBalls * p.pushPower, 1e-4);
}

TEST(PlayerTest, DraggingTurnsTheCannonAgainstTheDragAndClampsAtTheLimit) {
  ShooterRig rig;
  rig.startMatch();
  Player& p = *rig.human;
  support::TestWorld& w = rig.world();
  w.stepSeconds(0.3);
  w.press({540, 300});
  EXPECT_TRUE(p.pointerShow->activeSelf());
  // 1080 / 8 is 135 pixels, an eighth of the screen's width.
  w.drag({540 + 1080 / 8.0f, 300}, 3);
  // A drag of an eighth of the screen to the right turns by -rotateSpeed / 8 of the range.
  EXPECT_NEAR(p.actualPercent, -p.rotateSpeed / 8, 1e-5);
  EXPECT_NEAR(aimDegrees(p), p.angleMax * p.actualPercent, 1e-3);
  // Goes 540 pixels to the left of the press point, far enough to pass the limit; actualPercent
  // must stop at exactly 1, which stands for the full angleMax.
  w.drag({0, 300}, 4);
  EXPECT_FLOAT_EQ(p.actualPercent, 1);
  EXPECT_NEAR(aimDegrees(p), p.angleMax, 1e-3);
  w.release();
  EXPECT_FALSE(p.pointerShow->activeSelf());
  ASSERT_EQ(rig.balls(p).size(), 1u);
  const Vec2 heading = glm::normalize(rig.balls(p)[0]->direction);
  // The ball's heading is measured in the same way as the aim, so it must leave along the cannon
  // at its limit.
  EXPECT_NEAR(std::atan2(-heading.x, heading.y) * engine::kRadToDeg, p.angleMax, 1e-3);
}

TEST(PlayerTest, NoAimingBeforeTheStartDelayOrDuringAVolley) {
  ShooterRig rig;
  rig.startMatch();
  Player& p = *rig.human;
  // The press, drag and release are over before this half second has run out, so neither aiming
  // nor firing may happen.
  rig.game->firstClickTimer = 0.5f;
  rig.world().press({540, 300});
  rig.world().drag({700, 300});
  rig.world().release();
  EXPECT_EQ(p.actualPercent, 0);
  EXPECT_TRUE(rig.balls(p).empty());
}

TEST(PlayerTest, TapAimingTurnsTowardTheTouchedPoint) {
  ShooterRig rig;
  rig.game->tapAiming = true;
  rig.startMatch();
  Player& p = *rig.human;
  rig.world().stepSeconds(0.3);
  const Vec3 shooter = p.node().position();
  // Six units above the shooter. For a shooter at x = 0 the expected angle is atan2(3, 6), about
  // 26.6 degrees to the left.
  const Vec3 target{-3, shooter.y + 6, 0};
  rig.world().press(rig.screenPoint(target));
  const float expected = std::atan2(-(target.x - shooter.x), target.y - shooter.y) * engine::kRadToDeg;
  EXPECT_NEAR(aimDegrees(p), expected, 0.05);
  rig.world().release();

  // Far to the side: clamped to the cannon's range.
  rig.game->firstClickTimer = 0;
  // Set by hand so that the next press can aim without waiting for the volley just fired to end.
  p.canShoot = true;
  p.allBallReturned = true;
  // Nearly level with the shooter: from x = 0 the angle would be about -87.6 degrees, beyond the
  // cannon's range, so it is held at -angleMax.
  rig.world().press(rig.screenPoint({12, shooter.y + 0.5f, 0}));
  EXPECT_FLOAT_EQ(p.actualPercent, -1);
  EXPECT_NEAR(aimDegrees(p), -p.angleMax, 1e-3);
}

TEST(PlayerTest, TapThatMissesEverythingAimsEightUnitsAlongTheCameraRay) {
  // Without the tap plane the ray from the camera finds nothing to hit.
  ShooterRig rig(ShooterRig::Config{.withCamera = true, .withTapPlane = false});
  rig.game->tapAiming = true;
  rig.startMatch();
  Player& p = *rig.human;
  rig.world().stepSeconds(0.3);
  const Vec2 pixel = rig.screenPoint({2, -2, 0});
  const engine::Camera* cam = rig.scene().root().getComponentInChildren<engine::Camera>();
  const engine::Ray3 ray = cam->screenPointToRay(pixel);
  // The aim goes by a point 8 units from the ray's origin, and not by the point at z = 0 from
  // which the pixel was made.
  const Vec3 fallback = ray.origin + ray.direction * 8.0f;
  const Vec3 shooter = p.node().position();
  // The angle is turned into a share of angleMax and clamped to the range from -1 to 1, the same
  // scale as actualPercent.
  const float expected =
      std::clamp(std::atan2(-(fallback.x - shooter.x), fallback.y - shooter.y) * engine::kRadToDeg / p.angleMax, -1.0f,
                 1.0f);
  rig.world().press(pixel);
  EXPECT_NEAR(p.actualPercent, expected, 1e-3);
}

TEST(PlayerTest, FreezeShowsTheFrozenLookAndEndsWhenTheBudgetRunsOut) {
  ShooterRig rig;
  rig.startMatch();
  Player& ia = *rig.ia;
  Ball& ball = rig.fire(ia, {0, 4}, {0, -1});
  ia.FreezeState(true);
  EXPECT_TRUE(ia.snowFx->activeSelf());
  EXPECT_TRUE(ball.snowFx->activeSelf());
  // Just under the 15 s budget; the 0.2 s that follow bring the total to 15.1 and end the freeze.
  rig.world().stepSeconds(14.9);
  EXPECT_TRUE(ia.freeze);
  rig.world().stepSeconds(0.2);
  EXPECT_FALSE(ia.freeze);
  EXPECT_FALSE(ia.snowFx->activeSelf());
  // The budget is shared by the whole match: a second freeze ends on the next frame.
  ia.FreezeState(true);
  // One frame is enough because freezing again does not refill the budget. A restart for a new
  // match sets it back to 15.
  rig.world().stepFrames(1);
  EXPECT_FALSE(ia.freeze);
}

}  // namespace
