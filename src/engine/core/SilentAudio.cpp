#include "engine/core/SilentAudio.h"

#include <limits>

namespace engine {

AudioDevice::Voice SilentAudio::play(const AudioClip& clip, float, double now, bool loop) {
  if (muted()) return noVoice;
  // Forget voices that have ended, so a long run keeps a handful at most.
  std::erase_if(ends_, [now](const auto& entry) { return entry.second <= now; });
  const Voice voice = next_++;
  ends_[voice] = loop ? std::numeric_limits<double>::infinity() : now + clip.duration();
  ++playCount_;
  return voice;
}

bool SilentAudio::isPlaying(Voice voice, double now) const {
  auto it = ends_.find(voice);
  return it != ends_.end() && now < it->second;
}

}  // namespace engine
