#pragma once
// A designer's playground for the tween sequencer: buttons that play the lists of one element,
// bound once at start: button 0 ShowAll, 1 HideAll, 2 IdleAll and, when there is a fourth,
// 3 EventAll. The game does not use it; the tween demo scene does.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}  // namespace engine

class MagicUIElement;

class MagicUiDemo : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Button>> SceneButtons;
  engine::Ref<MagicUIElement> DemoUiElement;

  void describe(engine::Fields& f) override;
  void start() override;
};
