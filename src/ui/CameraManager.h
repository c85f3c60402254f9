#pragma once
// Places the scene camera: a menu pose on the main screen and an in-match pose during a match.
// Moving between them is a one-second tween of position and rotation (id "CameraMove") with the
// field of view switched at once; while a match runs and no move is in progress, the camera is
// pinned to the in-match pose every frame, after the frame's other work.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "ui/cameraData.h"

namespace engine {
class Camera;
class Node;
}  // namespace engine

class CameraManager : public engine::Component {
 public:
  static constexpr const char* kMoveId = "CameraMove";
  static constexpr float kMoveSeconds = 1.0f;

  engine::Ref<engine::Camera> thisCamera;
  cameraData cameraDataInGame;
  cameraData cameraDataStart;
  cameraData cameraDataEnd;  // part of the rig; nothing reads it
  bool tweening = false;

  void describe(engine::Fields& f) override;
  void lateUpdate() override;

  void Initialisation() {}
  void RestartForGame() { GoToStartPos(); }
  void GoToStartPos();
  void GoToGamePos();
  void CameraEnd() {}
  engine::Sequence WaitBeforeActivateCam();
  void LerpAtPosition(const cameraData& data);
  void SetOnTarget(const cameraData& data, engine::Vec3 target);
  // Follow placements behind a node; nothing in the game uses them.
  void LookAtTagetBehind(const cameraData& data, const engine::Node& target);
  void LerpLookAtTargetBehind(const cameraData& data, const engine::Node& target);

 private:
  // The rotation of `data`'s angles, kept for the angles last asked: the pinned pose is the same
  // every frame of a match, and its rotation costs three sines and cosines.
  engine::Quat rotationOf(const cameraData& data);
  engine::Vec3 behindGoal(const cameraData& data, const engine::Node& target) const;
  void lookAtAbove(const engine::Node& target);

  std::optional<engine::Vec3> keptAngles_;
  engine::Quat keptRotation_{1, 0, 0, 0};
};
