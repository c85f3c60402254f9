#pragma once
// A device without sound for headless runs and tests. A sound counts as playing from play() for
// the clip's length in the caller's real time (the scene's unscaled clock, so runs are
// deterministic and a time scale does not stretch sounds), as on a sound card.
// On request it also keeps what a sound card would have mixed, so a test can measure the mix's
// loudest moment (how close many sounds at once come to clipping).
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/AudioDevice.h"

namespace engine {

class SilentAudio : public AudioDevice {
 public:
  Voice play(const AudioClip& clip, float volume, double now, bool loop) override;
  bool isPlaying(Voice voice, double now) const override;
  bool playsSamples() const override { return false; }
  void stop(Voice voice) override;

  // Sounds started since the device was made, muted ones not counted: for tests.
  int playCount() const { return playCount_; }
  // How often `clip` was started.
  int playCount(const AudioClip& clip) const {
    auto it = playsByClip_.find(clip.id());
    return it == playsByClip_.end() ? 0 : it->second;
  }

  // From now on every sound started is kept for mixPeak().
  void keepMix() { keepMix_ = true; }
  // The loudest sample of everything kept, mixed at each sound's volume up to `until` (real
  // time), as a share of full scale: above 1 a sound card clips.
  double mixPeak(double until) const;

 protected:
  void stopAll() override;

 private:
  struct Kept {
    std::shared_ptr<const std::vector<std::int16_t>> samples;  // mono, at keptRate
    float volume;
    double start, end;  // real time
    bool loop;
  };
  static constexpr int keptRate = 44100;

  // Real time at which each voice falls silent: a handful at a time, in a list that keeps its
  // storage, so a busy match's sounds allocate nothing.
  std::vector<std::pair<Voice, double>> ends_;
  std::vector<std::pair<Voice, double>>::const_iterator endOf(Voice voice) const;
  Voice next_ = 1;
  int playCount_ = 0;
  std::unordered_map<std::uint64_t, int> playsByClip_;
  bool keepMix_ = false;
  std::unordered_map<std::uint64_t, std::shared_ptr<const std::vector<std::int16_t>>> keptClips_;  // by clip id
  std::unordered_map<Voice, std::size_t> keptVoice_;  // index into kept_
  std::vector<Kept> kept_;
  double lastNow_ = 0;
};

}  // namespace engine
