#pragma once
// Marks a node of a foreground scene (an advert, the pause screen) that covers the whole screen:
// while one is active, the scene under the foreground is paused (see Stage).
#include "engine/core/Component.h"

namespace engine {

class Scene;

class ScreenCover : public Component {
 public:
  // Whether a running cover other than `except` is in `scene`.
  static bool anyActive(Scene& scene, const ScreenCover* except = nullptr);
};

}  // namespace engine
