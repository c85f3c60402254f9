#pragma once
// A UI element the canvas draws: an image or a text label. It is laid out by the rect transform
// on its node and may be a target of the pointer's ray cast. Its colour (and alpha, which tweens
// fade) is multiplied by a tint that a button sets to show its pressed and disabled states.
#include <glm/mat3x3.hpp>

#include "engine/render/Graphic.h"
#include "engine/render/Painter.h"

namespace engine {

class RectTransform;

class UIGraphic : public Graphic {
 public:
  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool target) { raycastTarget_ = target; }
  RectTransform* rectTransform() const;
  Color tint() const { return tint_; }
  void setTint(Color tint) { tint_ = tint; }
  // The colour drawn: colour times tint.
  Color drawnColor() const;

  // Data: "color", "raycastTarget".
  void describe(Fields& f) override;

  // Draws the element. `toScreen` maps its own units to painter pixels; `rect` is its rectangle
  // in its own units.
  virtual void draw(Painter& painter, const glm::mat3& toScreen, Rect rect) = 0;

  // Gives the node a rect transform when it has none.
  void awake() override;

 protected:
  explicit UIGraphic(bool raycastTarget) : raycastTarget_(raycastTarget) {}

 private:
  bool raycastTarget_;
  Color tint_;
};

}  // namespace engine
