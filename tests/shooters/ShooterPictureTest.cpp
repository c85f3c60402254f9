// The shooters as the player sees them, drawn offscreen from the real game scene: balls in their
// side's colour, the aiming guide while a finger is down, and the frozen look on a frozen side's
// cannon and balls. Set TUGSHOT_PICTURES=DIR to keep the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "arena/LevelManager.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/SceneRenderer.h"
#include "game/GameManager.h"
#include "shooters/Ball.h"
#include "shooters/Player.h"
#include "support/GamePicture.h"
#include "support/GameWorld.h"
#include "ui/CameraManager.h"
#include "ui/TutorialHand.h"

namespace {

using engine::Color;
using engine::Vec3;

using Picture = support::GamePicture;

float brightness(Color c) { return c.r + c.g + c.b; }

std::string rgb(Color c) {
  return std::to_string(int(c.r * 255)) + "," + std::to_string(int(c.g * 255)) + "," + std::to_string(int(c.b * 255));
}

Ball& parkedBall(Player& owner, Vec3 at) {
  Ball& b = owner.CreateBall(at, {0, owner.isIA ? -1.0f : 1.0f, 0});
  b.speed = 0;
  return b;
}

TEST(ShooterPicture, BallsInTheirSidesColourAndTheAimingGuideWhileHeld) {
  // A player past the tutorial, so no hand crosses the empty arena the balls are compared with.
  support::GameWorld w([](engine::MemoryStore& s) { s.setInt(TutorialHand::kStoreKey, 3); });
  w.tapEmpty();
  w.world().stepSeconds(1.2);
  LevelManager& level = *w.game().levelManager;
  const Vec3 blueAt{2.5f, -4.2f, 0}, redAt{-2.5f, 4.2f, 0};
  Picture empty(w);
  empty.take("shooters-empty");
  parkedBall(*level.playerScript, blueAt);
  parkedBall(*level.iaScript, redAt);
  w.world().press({540, 900});
  Picture shot(w);
  shot.take("shooters-balls");

  const Color blue = shot.at(blueAt), red = shot.at(redAt);
  EXPECT_GT(blue.b, blue.r + 0.3f) << rgb(blue);
  EXPECT_GT(brightness(blue), brightness(empty.at(blueAt)) + 0.3f) << rgb(blue);
  EXPECT_GT(red.r, red.b + 0.3f) << rgb(red);
  EXPECT_GT(brightness(red), brightness(empty.at(redAt)) + 0.3f) << rgb(red);
  // The guide's arrow ahead of the human's cannon, lighter than the floor under it.
  const Vec3 arrow = level.playerScript->pointerShow->find("Tip")->position();
  EXPECT_GT(brightness(shot.at(arrow)), brightness(empty.at(arrow)) + 0.15f) << rgb(shot.at(arrow));
}

TEST(ShooterPicture, AFrozenSideShowsFrostOnItsCannonAndBalls) {
  support::GameWorld w;
  w.tapEmpty();
  w.world().stepSeconds(1.2);
  Player& ai = *w.game().levelManager->iaScript;
  const Vec3 ballAt{1.5f, 3.0f, 0};
  parkedBall(ai, ballAt);
  w.world().stepFrames(1);
  Picture before(w);
  before.take("shooters-unfrozen");
  w.game().FreezeAI();
  w.world().stepFrames(1);
  Picture after(w);
  after.take("shooters-frozen");
  // Just outside the cannon's base and the ball's rim: frost now, the red floor before.
  for (Vec3 p : {ai.node().position() + Vec3(0.68f, 0, 0), ballAt + Vec3(0.29f, 0, 0)}) {
    const Color was = before.at(p), is = after.at(p);
    EXPECT_GT(is.b, was.b + 0.2f) << rgb(was) << " -> " << rgb(is);
    EXPECT_GT(is.g, was.g + 0.2f) << rgb(was) << " -> " << rgb(is);
  }
}

}  // namespace
