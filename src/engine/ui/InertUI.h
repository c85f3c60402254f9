#pragma once
// While enabled, the UI under its node is inert: a press on one of its graphics still lands on the
// UI (it is nobody else's, and the world behind does not get it) but reaches no control: no click,
// no focus, no drag, no pointer-down notification. A screen playing its exit animation has one, so
// a second tap on a panel that is already leaving does nothing.
#include "engine/core/Component.h"

namespace engine {

class Node;

class InertUI : public Component {
 public:
  // Whether an enabled InertUI sits on `node` or one of its ancestors.
  static bool covers(const Node& node);
};

}  // namespace engine
