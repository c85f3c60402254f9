// The camera rig: pose records, the one-second moves between the menu and in-match poses, and
// the per-frame pinning during a match, in the real game scene and in a small scene of its own.
#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/motion/TweenManager.h"
#include "engine/render/Camera.h"
#include "game/GameManager.h"
#include "support/GameWorld.h"
#include "support/TestWorld.h"
#include "ui/CameraManager.h"
#include "ui/cameraData.h"

namespace {

using engine::Vec3;

void expectNear(Vec3 a, Vec3 b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// The camera looks along its pose's rotation.
void expectFacing(const engine::Node& cam, const cameraData& pose) {
  expectNear(cam.forward(), pose.rotation() * Vec3(0, 0, 1));
  expectNear(cam.up(), pose.rotation() * Vec3(0, 1, 0));
}

cameraData pose(Vec3 sp, Vec3 sr, float sf, Vec3 ep, Vec3 er, float ef, float pc) {
  cameraData d;
  d.startPosition = sp;
  d.startRotation = sr;
  d.startFov = sf;
  d.endPosition = ep;
  d.endRotation = er;
  d.endFov = ef;
  d.percentage = pc;
  return d;
}

TEST(CameraPose, BlendsStartAndEndByTheClampedPercentage) {
  struct Case {
    float percentage, t;
  };
  for (const Case c : {Case{-0.5f, 0}, Case{0, 0}, Case{0.25f, 0.25f}, Case{1, 1}, Case{3, 1}}) {
    const cameraData d = pose({0, -8, -16}, {-30, 0, 350}, 50, {4, 0, -20}, {10, 20, 10}, 70, c.percentage);
    SCOPED_TRACE(c.percentage);
    expectNear(d.position(), Vec3(0, -8, -16) + Vec3(4, 8, -4) * c.t);
    // Plain numbers: 350 to 10 goes down through 180, not across 0.
    expectNear(d.angles(), Vec3(-30, 0, 350) + Vec3(40, 20, -340) * c.t);
    EXPECT_FLOAT_EQ(d.fov(), 50 + 20 * c.t);
  }
}

// A camera and its rig with a game manager kept inactive (its flags read, nothing run).
struct Rig {
  support::TestWorld world;
  GameManager* game;
  engine::Camera* camera;
  CameraManager* rig;

  Rig() {
    engine::Node* spine = world.scene().createNode("Spine");
    spine->setActive(false);
    game = spine->addComponent<GameManager>();
    GameManager::instance = game;
    engine::Node* camNode = world.scene().createNode("Main Camera");
    camera = camNode->addComponent<engine::Camera>();
    rig = world.scene().createNode("CameraManager")->addComponent<CameraManager>();
    rig->thisCamera = camera;
    rig->cameraDataStart = pose({0, -10, -16}, {-30, 0, 0}, 50, {0, -6, -18}, {-10, 0, 0}, 54, 0.5f);
    rig->cameraDataInGame = pose({0, 0, -19}, {0, 0, 0}, 60, {0, 0, -23}, {0, 0, 0}, 60, 0.25f);
  }
  ~Rig() { GameManager::instance.reset(); }
  engine::Node& cam() { return camera->node(); }
};

TEST(CameraMove, GlidesForOneSecondWithTheFieldOfViewSwitchedAtOnce) {
  Rig r;
  r.rig->GoToStartPos();
  EXPECT_TRUE(r.rig->tweening);
  EXPECT_FLOAT_EQ(r.camera->fieldOfView(), 52);
  EXPECT_TRUE(r.world.scene().system<engine::TweenManager>().isTweening(CameraManager::kMoveId));
  r.world.stepSeconds(0.5);
  const Vec3 half = r.cam().position();
  EXPECT_LT(half.y, 0);
  EXPECT_GT(half.y, -8);  // on its way from the origin to y = -8
  r.world.stepSeconds(0.5);
  expectNear(r.cam().position(), r.rig->cameraDataStart.position());
  expectFacing(r.cam(), r.rig->cameraDataStart);
  r.world.stepFrames(1);
  EXPECT_FALSE(r.rig->tweening);
  EXPECT_FALSE(r.world.scene().system<engine::TweenManager>().isTweening(CameraManager::kMoveId));
}

TEST(CameraMove, ANewMoveStopsTheRunningOneWhereItStands) {
  Rig r;
  r.rig->GoToStartPos();
  r.world.stepSeconds(0.5);
  const Vec3 midway = r.cam().position();
  r.rig->GoToGamePos();
  EXPECT_EQ(r.world.scene().system<engine::TweenManager>().count(), 2);  // the old pair is gone, the new pair waits
  r.world.stepFrames(1);
  // One frame into the new glide: a step from where the old one stood, toward the new pose.
  const Vec3 target = r.rig->cameraDataInGame.position();
  EXPECT_LT(glm::length(r.cam().position() - midway), 0.5f);
  EXPECT_LT(glm::length(r.cam().position() - target), glm::length(midway - target));
  r.world.stepSeconds(1.0);
  expectNear(r.cam().position(), r.rig->cameraDataInGame.position());
  expectFacing(r.cam(), r.rig->cameraDataInGame);
  EXPECT_FLOAT_EQ(r.camera->fieldOfView(), 60);
}

TEST(CameraMove, SlowMotionStretchesTheMoveAndItsWait) {
  Rig r;
  r.world.time().setTimeScale(0.25f);
  r.rig->GoToGamePos();
  r.world.stepSeconds(2.0);  // half a second of game time
  EXPECT_TRUE(r.rig->tweening);
  EXPECT_GT(glm::length(r.cam().position() - r.rig->cameraDataInGame.position()), 1.0f);
  r.world.stepSeconds(2.1);
  EXPECT_FALSE(r.rig->tweening);
  expectNear(r.cam().position(), r.rig->cameraDataInGame.position());
}

// Moves the camera in every update, as anything else in the game might.
struct Shaker : engine::Component {
  engine::Node* target = nullptr;
  void update() override { target->setPosition({3, 3, 3}); }
};

TEST(CameraPinning, DuringAMatchTheInMatchPoseWinsEveryFrameOnceNoMoveRuns) {
  Rig r;
  r.world.scene().createNode("Shaker")->addComponent<Shaker>()->target = &r.cam();
  r.world.stepFrames(1);
  EXPECT_EQ(r.cam().position(), Vec3(3, 3, 3));  // no match: nothing pins
  r.game->gameOn = true;
  r.rig->GoToGamePos();
  r.world.stepFrames(1);
  // A move in progress suspends the pinning: the glide has only just left the shaken spot.
  EXPECT_GT(glm::length(r.cam().position() - r.rig->cameraDataInGame.position()), 5.0f);
  r.world.stepSeconds(1.1);
  expectNear(r.cam().position(), r.rig->cameraDataInGame.position());
  // A change of the pose shows in the next frame.
  r.rig->cameraDataInGame.percentage = 1;
  r.rig->cameraDataInGame.endFov = 65;
  r.world.stepFrames(1);
  expectNear(r.cam().position(), {0, 0, -23});
  EXPECT_FLOAT_EQ(r.camera->fieldOfView(), 65);
  r.game->gameOn = false;
}

TEST(CameraInGame, MenuPoseAtStartUpInMatchPoseOnceTheMatchRuns) {
  support::GameWorld w;
  CameraManager& rig = *w.game().cameraScript;
  ASSERT_TRUE(rig.thisCamera);
  EXPECT_EQ(rig.thisCamera->node().path(), "/Main Camera");
  w.world().stepSeconds(1.1);
  expectNear(rig.thisCamera->node().position(), rig.cameraDataStart.position());
  expectFacing(rig.thisCamera->node(), rig.cameraDataStart);
  EXPECT_FLOAT_EQ(rig.thisCamera->fieldOfView(), rig.cameraDataStart.fov());
  w.tapEmpty();
  ASSERT_TRUE(w.game().gameOn);
  EXPECT_FLOAT_EQ(rig.thisCamera->fieldOfView(), rig.cameraDataInGame.fov());
  EXPECT_TRUE(rig.tweening);
  w.world().stepSeconds(1.1);
  EXPECT_FALSE(rig.tweening);
  rig.thisCamera->node().setPosition({1, 2, 3});
  w.world().stepFrames(1);
  expectNear(rig.thisCamera->node().position(), rig.cameraDataInGame.position());
  expectFacing(rig.thisCamera->node(), rig.cameraDataInGame);
}

}  // namespace
