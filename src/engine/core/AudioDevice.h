#pragma once
// Where sounds play. The window uses the sound card; headless runs and tests use a silent device.
// A device is shared by the scenes of a run; muting it silences everything (the Sound setting).
#include <cstdint>

#include "engine/core/AudioClip.h"

namespace engine {

class AudioDevice {
 public:
  // A playing sound, as told by play(); 0 is none.
  using Voice = std::uint64_t;
  static constexpr Voice noVoice = 0;

  virtual ~AudioDevice() = default;

  // Plays `clip` from its start at `volume` (0..1). `now` is the caller's real time in seconds
  // (the scene's unscaled clock): a device without sound measures the clip's length by it.
  // A looping sound plays until stopped. Returns noVoice while muted or when nothing can play.
  virtual Voice play(const AudioClip& clip, float volume, double now, bool loop) = 0;
  virtual bool isPlaying(Voice voice, double now) const = 0;
  // True when the device reads clips' samples as it plays them (a sound card); a device that
  // only measures their length does not need them made.
  virtual bool playsSamples() const { return true; }
  virtual void stop(Voice voice) = 0;

  // Muting stops what plays and keeps new sounds from starting until unmuted.
  void setMuted(bool muted) {
    muted_ = muted;
    if (muted) stopAll();
  }
  bool muted() const { return muted_; }

  // Holding keeps what plays where it is and starts nothing new; letting go, it goes on from
  // there (the window in the background, as a phone app falls silent there). A device that only
  // measures sounds has nothing to hold.
  void setHeld(bool held) {
    if (held == held_) return;
    held_ = held;
    holdAll(held);
  }
  bool held() const { return held_; }

 protected:
  virtual void stopAll() = 0;
  virtual void holdAll(bool /*held*/) {}

 private:
  bool muted_ = false;
  bool held_ = false;
};

}  // namespace engine
