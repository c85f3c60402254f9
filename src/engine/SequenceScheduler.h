#pragma once
// Placeholder: runs the timed sequences of a scene's components.
#include "engine/Sequence.h"

namespace engine {

class Component;
class Scene;

class SequenceScheduler {
 public:
  explicit SequenceScheduler(Scene& scene) : scene_(scene) {}
  // Takes ownership of `sequence` for `owner` and runs its first step at once.
  void start(Component& owner, Sequence sequence);
  // Stops (destroys) every sequence owned by `owner`.
  void stopAll(const Component& owner);
  // Advances the waiting sequences by one frame of `scaled` and `real` seconds.
  void resume(float scaled, float real);

 private:
  Scene& scene_;
};

}  // namespace engine
