#pragma once
// Something drawn over the world in screen pixels after the world renderers: the UI canvases.
// A component that also derives from Overlay is found in the scene by the scene renderer and
// drawn while it is active and enabled, lower order first.
#include "engine/render/Painter.h"

namespace engine {

class Overlay {
 public:
  virtual ~Overlay() = default;
  virtual void drawOverlay(Painter& painter) = 0;
  virtual int overlayOrder() const { return 0; }
};

}  // namespace engine
