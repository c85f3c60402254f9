/*
 * Decides whether a node is inert by walking from it up through its ancestors until an enabled
 * InertUI turns up.
 */
#include "engine/ui/InertUI.h"

#include "engine/core/Node.h"

namespace engine {

bool InertUI::covers(const Node& node) {
  for (const Node* n = &node; n; n = n->parent())
    for (const auto& c : n->components())
      if (const auto* inert = dynamic_cast<const InertUI*>(c.get()); inert && inert->enabled()) return true;
  return false;
}

}  // namespace engine
