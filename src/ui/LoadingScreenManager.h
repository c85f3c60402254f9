#pragma once
// The boot scene's only component: pulses the loading caption and, after a short wait, loads
// the next scene in the background; the switch to it unloads the boot scene with this component.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {
class Text;
}  // namespace engine

class LoadingScreenManager : public engine::Component {
 public:
  int sceneIndex = 1;
  float waitTime = 0;
  engine::Ref<engine::Text> loadingText;

  void describe(engine::Fields& f) override;
  void awake() override;

  engine::Sequence LoadingScene(int index);
};
