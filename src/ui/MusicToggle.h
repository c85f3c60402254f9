#pragma once
// The music switch of the settings screen: the background loop plays while it is on (a setting of
// its own, apart from the sounds), stored as 1 or 0 under "Music" (default on); its button flips
// it and its icon shows while it is on. It lives outside the settings screen, so the music plays
// from start-up.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class Button;
class Node;
}  // namespace engine

class MusicToggle : public engine::Component {
 public:
  static constexpr const char* kKey = "Music";

  engine::Ref<engine::AudioSource> music;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Node> icon;

  bool on() const { return on_; }
  // Flips the switch, stores it and starts or stops the loop.
  void Toggle();

  void describe(engine::Fields& f) override;
  void awake() override;
  void start() override;

 private:
  void apply();

  bool on_ = true;
};
