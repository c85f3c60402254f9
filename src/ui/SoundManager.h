#pragma once
// The game's sounds, one source per sound and side, played only while sound is on: the balls'
// pops on the bar, the gates' blips, the win and lose stings and the buttons' click. A sound asked
// for while its source still plays, or sooner than its source's shortest gap after the last
// start, is dropped, so a flood of balls stays a few clear sounds. Sources without a clip of their
// own get a synthesised one when the manager wakes; the music loop is made once per program.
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
  engine::Ref<engine::AudioSource> winSound;
  engine::Ref<engine::AudioSource> loseSound;
  engine::Ref<engine::AudioSource> clickSound;
  // The background loop; MusicToggle starts and stops it.
  engine::Ref<engine::AudioSource> music;
  // Shortest real-time gap between two starts of one gate blip (seconds).
  float gateSoundGap = 0.07f;

  void describe(engine::Fields& f) override;
  void awake() override;

  void PlayPlayerPopSound() { PlayPop(popSound); }
  void PlayIAPopSound() { PlayPop(popSoundIA); }
  // A ball's first pass through a gate: a short rising blip, the opponent's lower.
  void PlayPlayerXSound() { PlayLimited(xSound, xLastStart_); }
  void PlayIAXSound() { PlayLimited(xSoundIA, xIALastStart_); }
  void PlayWinSound() { PlayPop(winSound); }
  void PlayLoseSound() { PlayPop(loseSound); }
  void PlayClickSound() { PlayPop(clickSound); }

 private:
  void PlayPop(const engine::Ref<engine::AudioSource>& source);
  void PlayLimited(const engine::Ref<engine::AudioSource>& source, double& lastStart);

  double xLastStart_ = -1e9, xIALastStart_ = -1e9;
};
