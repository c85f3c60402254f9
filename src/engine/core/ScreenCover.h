#pragma once
// Marks a node of a foreground scene (an advert, the pause screen) that covers the whole screen:
// while one is active, the scene under the foreground is paused (see Stage).
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Scene;

class ScreenCover : public Component {
 public:
  // Whether a running cover other than `except` is in `scene`.
  static bool anyActive(Scene& scene, const ScreenCover* except = nullptr);

  ~ScreenCover() override;
  void onEnable() override;
  void onDisable() override;

 private:
  // The running covers of every scene: asked every frame, so kept rather than searched for.
  static std::vector<const ScreenCover*> running_;
};

}  // namespace engine
