#pragma once
// A service that a scene owns and drives from its frame loop: the physics world steps after each
// round of fixedUpdate, the tween engine once a frame after the sequences. Higher engine folders
// define the systems; a scene makes each one the first time it is asked for it
// (`scene.system<PhysicsWorld>()`), so the scene itself depends on none of them.
#include <cstddef>

namespace engine {

class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  // One fixed step of `seconds`, after every component's fixedUpdate.
  virtual void fixedStep(float /*seconds*/) {}
  // Once a frame, after update and the timed sequences, before lateUpdate.
  virtual void frameUpdate(float /*scaledSeconds*/, float /*realSeconds*/) {}

  // A small dense number per system type, for the scene's lookup table.
  template <class T>
  static std::size_t typeIndex() {
    static const std::size_t index = nextTypeIndex();
    return index;
  }

 private:
  static std::size_t nextTypeIndex();
};

}  // namespace engine
