#include "engine/core/ScreenCover.h"

#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace engine {

bool ScreenCover::anyActive(Scene& scene, const ScreenCover* except) {
  std::vector<ScreenCover*> covers;
  scene.root().getComponentsInChildren(covers);
  for (const ScreenCover* c : covers)
    if (c != except && c->enabled()) return true;
  return false;
}

}  // namespace engine
