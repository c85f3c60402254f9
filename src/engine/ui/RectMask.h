#pragma once
// Clips the drawing of a UI element's descendants to its rectangle (the screen-aligned bounds of
// it), and keeps the pointer from reaching descendants outside it. A scroll view's viewport has one.
#include "engine/core/Component.h"

namespace engine {

class RectMask : public Component {};

}  // namespace engine
