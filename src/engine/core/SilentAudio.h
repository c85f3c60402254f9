#pragma once
// A device without sound for headless runs and tests. A sound counts as playing from play() for
// the clip's length in the caller's real time (the scene's unscaled clock, so runs are
// deterministic and a time scale does not stretch sounds), as on a sound card.
#include <unordered_map>

#include "engine/core/AudioDevice.h"

namespace engine {

class SilentAudio : public AudioDevice {
 public:
  Voice play(const AudioClip& clip, float volume, double now, bool loop) override;
  bool isPlaying(Voice voice, double now) const override;
  void stop(Voice voice) override { ends_.erase(voice); }

  // Sounds started since the device was made, muted ones not counted: for tests.
  int playCount() const { return playCount_; }

 protected:
  void stopAll() override { ends_.clear(); }

 private:
  std::unordered_map<Voice, double> ends_;  // real time at which each voice falls silent
  Voice next_ = 1;
  int playCount_ = 0;
};

}  // namespace engine
