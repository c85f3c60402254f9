/*
 * Two ways of writing the same camera take turns here: tweens started by LerpAtPosition, and
 * direct writes that lateUpdate makes through SetOnTarget. The tweening flag keeps them apart:
 * WaitBeforeActivateCam raises it for kMoveSeconds, the length of the tweens, and lateUpdate
 * leaves the camera alone meanwhile. The poses themselves are cameraData records read through
 * describe.
 */
#include "ui/CameraManager.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/motion/TweenManager.h"
#include "engine/render/Camera.h"
#include "game/GameManager.h"

void CameraManager::describe(engine::Fields& f) {
  f.ref("thisCamera", thisCamera);
  f.record("cameraDataInGame", cameraDataInGame);
  f.record("cameraDataStart", cameraDataStart);
  f.record("cameraDataEnd", cameraDataEnd);
  f.check("thisCamera", static_cast<bool>(thisCamera), "needs the scene camera");
}

void CameraManager::lateUpdate() {
  if (GameManager::instance && GameManager::instance->gameOn && !tweening) SetOnTarget(cameraDataInGame, {0, 0, 0});
}

void CameraManager::GoToStartPos() {
  startSequence(WaitBeforeActivateCam());
  LerpAtPosition(cameraDataStart);
}

void CameraManager::GoToGamePos() {
  startSequence(WaitBeforeActivateCam());
  LerpAtPosition(cameraDataInGame);
}

engine::Sequence CameraManager::WaitBeforeActivateCam() {
  tweening = true;
  co_await engine::wait(kMoveSeconds);
  tweening = false;
}

void CameraManager::LerpAtPosition(const cameraData& data) {
  engine::TweenManager& tweens = scene().system<engine::TweenManager>();
  // Position and rotation share one id, so this stops both halves of an earlier move; otherwise
  // two moves would pull the camera toward different poses.
  tweens.killAll(kMoveId);
  engine::Node& cam = thisCamera->node();
  tweens.move(cam, data.position(), kMoveSeconds).setId(kMoveId);
  tweens.rotate(cam, data.angles(), kMoveSeconds, engine::RotateMode::Fast).setId(kMoveId);
  thisCamera->setFieldOfView(data.fov());
}

void CameraManager::SetOnTarget(const cameraData& data, engine::Vec3 target) {
  engine::Node& cam = thisCamera->node();
  cam.setPosition(data.position() + target);
  cam.setRotation(rotationOf(data));
  thisCamera->setFieldOfView(data.fov());
}

engine::Quat CameraManager::rotationOf(const cameraData& data) {
  const engine::Vec3 angles = data.angles();
  // keptAngles_ starts empty and so differs from any angles: the first call always computes a
  // rotation before one is returned.
  if (keptAngles_ != angles) {
    keptAngles_ = angles;
    keptRotation_ = data.rotation();
  }
  return keptRotation_;
}

engine::Vec3 CameraManager::behindGoal(const cameraData& data, const engine::Node& target) const {
  const float t = data.blend();
  // Only z and y of the two positions count, as distance along the target's forward axis and as
  // height. With z from -10 to -6 and a blend of 0.5, d is -8: eight units behind the target.
  const float d = data.startPosition.z + (data.endPosition.z - data.startPosition.z) * t;
  const float h = data.startPosition.y + (data.endPosition.y - data.startPosition.y) * t;
  return target.position() + target.forward() * d + engine::Vec3(0, 1, 0) * h;
}

void CameraManager::lookAtAbove(const engine::Node& target) {
  engine::Node& cam = thisCamera->node();
  const engine::Vec3 towards = target.position() + engine::Vec3(0, 2, 0) - cam.position();
  // A camera exactly on the aim point has no direction to normalise, so it keeps its rotation.
  if (glm::dot(towards, towards) > 0)
    cam.setRotation(glm::quatLookAtLH(glm::normalize(towards), engine::Vec3(0, 1, 0)));
}

void CameraManager::LookAtTagetBehind(const cameraData& data, const engine::Node& target) {
  thisCamera->node().setPosition(behindGoal(data, target));
  lookAtAbove(target);
  thisCamera->setFieldOfView(data.fov());
}

void CameraManager::LerpLookAtTargetBehind(const cameraData& data, const engine::Node& target) {
  engine::Node& cam = thisCamera->node();
  const engine::Vec3 from = cam.position();
  const engine::Vec3 gap = behindGoal(data, target) - from;
  const float length = glm::length(gap);
  // At most 20 units per second: a 0.02 s frame reaches 0.4, so a gap of 10 closes by 0.4 while a
  // gap of 0.3 closes fully, without overshooting.
  const float reach = scene().time().deltaTime() * 20.0f;
  cam.setPosition(length <= reach || length == 0 ? from + gap : from + gap * (reach / length));
  lookAtAbove(target);
  thisCamera->setFieldOfView(data.fov());
}
