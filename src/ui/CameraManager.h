#pragma once
// Places the scene camera. The spine calls its hooks; the poses and moves arrive with the
// camera rig work.
#include "engine/Component.h"

class CameraManager : public engine::Component {
 public:
  void Initialisation() {}
  void RestartForGame() {}
  void GoToGamePos() {}
};
