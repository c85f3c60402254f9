#pragma once
// Runs a scene on a fixed frame time with no window and no audio device, as fast as possible.
#include "engine/Scene.h"

namespace app {

class HeadlessRunner {
 public:
  HeadlessRunner(engine::Scene& scene, float frameTime = 1.0f / 60.0f) : scene_(scene), frameTime_(frameTime) {}
  void runFrames(long frames);
  // Runs frames until `seconds` of real (unscaled) frame time have passed.
  void runSeconds(double seconds);

 private:
  engine::Scene& scene_;
  float frameTime_;
};

}  // namespace app
