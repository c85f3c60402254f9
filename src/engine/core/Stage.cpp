#include "engine/core/Stage.h"

#include "engine/core/ScreenCover.h"

namespace engine {

bool Stage::paused() { return ScreenCover::anyActive(foreground_); }

void Stage::runFrame(float realSeconds) {
  Input& input = scene_.input();
  input.forwardTo(foreground_.input());
  // Decided before the frame: a cover opened during the scene's frame pauses it from the next.
  if (paused())
    input.dropPending();
  else
    scene_.runFrame(realSeconds);
  foreground_.runFrame(realSeconds);
}

}  // namespace engine
