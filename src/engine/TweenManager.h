#pragma once
// Placeholder: runs a scene's tweens.
namespace engine {

class TweenManager {
 public:
  // Advances every tween by one frame: scaled tweens by `scaled`, real-time ones by `real`.
  void update(float scaled, float real);
};

}  // namespace engine
