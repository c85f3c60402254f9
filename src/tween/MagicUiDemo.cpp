/*
 * Connects the demo's buttons to the list-playing calls of one element; start indexes the first
 * three buttons directly and relies on the checks made in describe.
 */
#include "tween/MagicUiDemo.h"

#include "engine/data/Fields.h"
#include "engine/ui/Button.h"
#include "tween/MagicUIElement.h"

void MagicUiDemo::describe(engine::Fields& f) {
  f.ref("SceneButtons", SceneButtons);
  f.ref("DemoUiElement", DemoUiElement);
  f.check("SceneButtons", SceneButtons.size() >= 3, "needs at least three buttons (show, hide, idle)");
  f.check("DemoUiElement", static_cast<bool>(DemoUiElement), "must name the element to play");
}

void MagicUiDemo::start() {
  // The listeners hold this reference instead of the component, and test it on each click because
  // the element may be gone by then.
  const engine::Ref<MagicUIElement> element = DemoUiElement;
  SceneButtons[0]->addListener([element] { if (element) element->ShowAll(); });
  SceneButtons[1]->addListener([element] { if (element) element->HideAll(); });
  SceneButtons[2]->addListener([element] { if (element) element->IdleAll(); });
  if (SceneButtons.size() > 3) SceneButtons[3]->addListener([element] { if (element) element->EventAll(); });
}
