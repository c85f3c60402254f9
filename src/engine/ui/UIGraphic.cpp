/*
 * Gives drawable UI elements their node's rect transform, looked up on each call, and their tinted
 * colour.
 */
#include "engine/ui/UIGraphic.h"

#include "engine/core/Node.h"
#include "engine/data/Fields.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* UIGraphic::rectTransform() const { return node().getComponent<RectTransform>(); }

Color UIGraphic::drawnColor() const {
  const Color c = color();
  // Alpha multiplies too: 0.5 under a tint alpha of 0.5 draws at 0.25.
  return {c.r * tint_.r, c.g * tint_.g, c.b * tint_.b, c.a * tint_.a};
}

void UIGraphic::awake() {
  if (!rectTransform()) node().addComponent<RectTransform>();
}

void UIGraphic::describe(Fields& f) {
  Graphic::describe(f);
  f.field("raycastTarget", raycastTarget_);
}

}  // namespace engine
