#pragma once
// What a pointer-down notification carries (Component::onPointerDown).
#include "engine/core/Math.h"

namespace engine {

class Node;

struct PointerEvent {
  Vec2 position{0, 0};     // screen pixels, origin at the bottom-left
  Node* target = nullptr;  // the pressed node; valid during the notification only
  bool overUI = false;     // the press hit a UI element (else a world object)
};

}  // namespace engine
