#pragma once
// The reward bubble that floats across the arena. Empty until the bubble work.
#include "engine/core/Component.h"

class BubbleRV : public engine::Component {
 public:
  void Initialisation() {}
};
