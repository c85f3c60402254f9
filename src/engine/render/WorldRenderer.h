#pragma once
// Base of everything drawn in the world through the camera. The scene renderer draws them by
// sorting order (lower first), then far before near. The Graphic colour tints what is drawn.
#include "engine/render/Camera.h"
#include "engine/render/Graphic.h"
#include "engine/render/Painter.h"

namespace engine {

class WorldRenderer : public Graphic {
 public:
  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int order) { sortingOrder_ = order; }

  // Data: "color", "sortingOrder".
  void describe(Fields& f) override;

  virtual void render(Painter& painter, const Camera::Projection& view) = 0;
  // The world point whose depth orders this renderer among those of the same sorting order.
  virtual Vec3 sortPoint() const;

 private:
  int sortingOrder_ = 0;
};

}  // namespace engine
