/*
 * Gives UI graphics their layout component and fields. awake adds a RectTransform when the node
 * has none, so an existing one keeps its values.
 */
#include "engine/UIGraphic.h"

#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"

namespace engine {

RectTransform* UIGraphic::rectTransform() const { return node().getComponent<RectTransform>(); }

void UIGraphic::awake() {
  if (!rectTransform()) node().addComponent<RectTransform>();
}

void UIGraphic::describe(Fields& f) {
  Graphic::describe(f);
  f.field("raycastTarget", raycastTarget_);
}

}  // namespace engine
