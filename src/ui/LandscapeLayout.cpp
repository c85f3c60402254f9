/*
 * Swaps the listed elements between two sets of anchors only when the orientation differs from
 * landscape_.
 */
#include "ui/LandscapeLayout.h"

#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

void LandscapeLayout::awake() {
  for (Place& p : places) {
    p.portraitMin = p.target->anchorMin(), p.portraitMax = p.target->anchorMax();
    p.portraitScale = p.target->node().localScale();
  }
  // Must follow the loop: on a wide screen this already overwrites the anchors and scales just
  // kept as the portrait ones.
  lateUpdate();
}

void LandscapeLayout::lateUpdate() {
  const engine::Input& in = scene().input();
  const bool wide = in.screenWidth() > in.screenHeight();
  if (wide != landscape_) apply(wide);
}

void LandscapeLayout::apply(bool wide) {
  landscape_ = wide;
  for (Place& p : places) {
    p.target->setAnchors(wide ? p.anchorMin : p.portraitMin, wide ? p.anchorMax : p.portraitMax);
    if (p.scale != 1) p.target->node().setLocalScale(wide ? p.portraitScale * p.scale : p.portraitScale);
  }
}
