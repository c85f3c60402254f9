/*
 * Starts and stops one clip on the scene's audio device, remembering the running sound in voice_.
 * play stops the old sound first, even when there is then nothing to start. Volume and loop are
 * handed over at that moment, so later changes wait for the next play.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/data/Fields.h"

namespace engine {

void AudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
  stop();
  clip_ = std::move(clip);
}

void AudioSource::setVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

double AudioSource::now() const { return scene().time().realtimeSinceStartup(); }

void AudioSource::play() {
  stop();
  if (!clip_ || !isActiveAndEnabled()) return;
  voice_ = scene().audio().play(*clip_, volume_, now(), loop_);
}

void AudioSource::stop() {
  if (voice_ != AudioDevice::noVoice) scene().audio().stop(voice_);
  voice_ = AudioDevice::noVoice;
}

bool AudioSource::isPlaying() const {
  return voice_ != AudioDevice::noVoice && scene().audio().isPlaying(voice_, now());
}

void AudioSource::describe(Fields& f) {
  f.field("volume", volume_);
  f.field("loop", loop_);
  std::shared_ptr<AudioClip> clip;
  f.asset("clip", clip);
  // An asset that yields no clip leaves the current one in place.
  if (clip) clip_ = std::move(clip);
  f.check("volume", volume_ >= 0 && volume_ <= 1, "must be between 0 and 1");
}

}  // namespace engine
