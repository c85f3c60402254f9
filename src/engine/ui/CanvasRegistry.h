#pragma once
// The canvases of a scene that are awake (from awake to onDestroy), so that finding the
// top-level ones reads a few canvases instead of walking every node of the world for them (a
// press did, through every ball and its effects).
#include <algorithm>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneSystem.h"

namespace engine {

class Canvas;
class Scene;

class CanvasRegistry : public SceneSystem {
 public:
  explicit CanvasRegistry(Scene&) {}

  void add(Canvas& canvas) { canvases_.emplace_back(&canvas); }
  // Also forgets canvases gone without their onDestroy.
  void remove(const Canvas& canvas) {
    std::erase_if(canvases_, [&canvas](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
  }
  // In the order they woke; a reference reads none once its canvas is gone.
  const std::vector<Ref<Canvas>>& canvases() const { return canvases_; }

 private:
  std::vector<Ref<Canvas>> canvases_;
};

}  // namespace engine
