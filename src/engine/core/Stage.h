#pragma once
// What a program runs each frame: a scene and a foreground scene over it (adverts, the pause
// screen). While the foreground covers the screen (an active ScreenCover), the scene is paused:
// it does not advance at all (no frame, no clock, no physics, no input), as a phone suspends an
// app that something covers; its time scale is not touched. The foreground always runs and sees
// every input event fed to the scene. Runners draw the foreground after the scene.
#include "engine/core/Scene.h"

namespace engine {

class Stage {
 public:
  Stage(Scene& scene, Scene& foreground) : scene_(scene), foreground_(foreground) {}

  Scene& scene() { return scene_; }
  Scene& foreground() { return foreground_; }
  // Where the window and tests feed input: the scene's, passed on each frame.
  Input& input() { return scene_.input(); }

  bool paused();
  // One frame of `realSeconds`: the scene (unless paused), then the foreground.
  void runFrame(float realSeconds);

 private:
  Scene& scene_;
  Scene& foreground_;
};

}  // namespace engine
