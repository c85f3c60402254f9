/*
 * Plays one clip at a time through the scene's audio device, holding on to the current voice so
 * that a new play or a change of clip ends the old sound first.
 */
#include "engine/AudioSource.h"

#include <algorithm>

#include "engine/Scene.h"

namespace engine {

void AudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
  // The voice was started from a reference to the old clip, so it ends before that clip is let go.
  stop();
  clip_ = std::move(clip);
}

void AudioSource::setVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

double AudioSource::now() const { return scene().time().realtimeSinceStartup(); }

void AudioSource::play() {
  stop();
  if (!clip_ || !isActiveAndEnabled()) return;
  voice_ = scene().audio().play(*clip_, volume_, now());
}

void AudioSource::stop() {
  if (voice_ != AudioDevice::noVoice) scene().audio().stop(voice_);
  voice_ = AudioDevice::noVoice;
}

bool AudioSource::isPlaying() const {
  return voice_ != AudioDevice::noVoice && scene().audio().isPlaying(voice_, now());
}

}  // namespace engine
