#pragma once
// The short sounds of a match, one source per sound and side, played only while sound is on.
// A pop asked for while the same source still plays is dropped. Sources without a clip of their
// own get a synthesised one when the manager wakes.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
}

class SoundManager : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> popSound;
  engine::Ref<engine::AudioSource> popSoundIA;
  engine::Ref<engine::AudioSource> xSound;
  engine::Ref<engine::AudioSource> xSoundIA;

  void describe(engine::Fields& f) override;
  void awake() override;

  void PlayPlayerPopSound() { PlayPop(popSound); }
  void PlayIAPopSound() { PlayPop(popSoundIA); }
  // Passing a gate makes no sound.
  void PlayPlayerXSound() {}
  void PlayIAXSound() {}

 private:
  void PlayPop(const engine::Ref<engine::AudioSource>& source);
};
