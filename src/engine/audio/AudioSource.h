#pragma once
// Plays one clip on the scene's audio device: play from the start, ask whether it is playing.
// A source plays only while it is active and enabled; disabling or destroying it stops its sound.
#include <memory>

#include "engine/core/AudioClip.h"
#include "engine/core/AudioDevice.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
 public:
  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  void setClip(std::shared_ptr<const AudioClip> clip);
  float volume() const { return volume_; }
  void setVolume(float volume);
  // A looping source plays its clip over and over until stopped (music).
  bool loop() const { return loop_; }
  void setLoop(bool loop) { loop_ = loop; }

  // Starts the clip from its beginning, cutting the sound this source was playing.
  void play();
  void stop();
  bool isPlaying() const;

  void describe(Fields& f) override;
  void onDisable() override { stop(); }

 private:
  double now() const;

  std::shared_ptr<const AudioClip> clip_;
  float volume_ = 1.0f;
  bool loop_ = false;
  AudioDevice::Voice voice_ = AudioDevice::noVoice;
};

}  // namespace engine
