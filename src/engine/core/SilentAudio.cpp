/*
 * Gives each sound an end time instead of playing it, and on request rebuilds the mix to measure
 * its peak. play() stores the voice's end in ends_, which isPlaying() compares with the caller's
 * clock. Once keepMix_ is set, play() also adds a record to kept_, and keptVoice_ lets stop() and
 * stopAll() find that record and shorten it. Records stay in kept_ after a stop, because mixPeak()
 * reads them later.
 */
#include "engine/core/SilentAudio.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// The clip as mono samples at `rate` (nearest sample; enough for a loudness measure).
std::vector<std::int16_t> monoAt(const AudioClip& clip, int rate) {
  const std::size_t frames = clip.frameCount();
  const auto count = static_cast<std::size_t>(std::llround(clip.duration() * rate));
  std::vector<std::int16_t> out(count);
  for (std::size_t i = 0; i < count; ++i) {
    // Rounds down to a source frame: at 22050 Hz and a rate of 44100, i = 3 reads frame 1. The cap
    // keeps the index inside the clip; it needs at least one frame, or frames - 1 would wrap, so
    // play() checks frameCount() first.
    const std::size_t frame =
        std::min(frames - 1, i * static_cast<std::size_t>(clip.sampleRate()) / static_cast<std::size_t>(rate));
    int loudest = 0;
    for (int c = 0; c < clip.channels(); ++c) {
      const int s = clip.samples()[frame * static_cast<std::size_t>(clip.channels()) + static_cast<std::size_t>(c)];
      // Keeps the sign of the louder channel: -900 and 500 give -900, where an average would hide
      // the loud one.
      if (std::abs(s) > std::abs(loudest)) loudest = s;
    }
    out[i] = static_cast<std::int16_t>(loudest);
  }
  return out;
}

}  // namespace

AudioDevice::Voice SilentAudio::play(const AudioClip& clip, float volume, double now, bool loop) {
  if (muted()) return noVoice;
  lastNow_ = now;
  // Forget voices that have ended, so a long run keeps a handful at most.
  std::erase_if(ends_, [now](const auto& entry) { return entry.second <= now; });
  const Voice voice = next_++;
  const double end = loop ? std::numeric_limits<double>::infinity() : now + clip.duration();
  ends_.emplace_back(voice, end);
  ++playCount_;
  ++playsByClip_[clip.id()];
  if (keepMix_ && clip.frameCount() > 0) {
    auto& samples = keptClips_[clip.id()];
    // Converted at the clip's first kept play and shared by later ones.
    if (!samples) samples = std::make_shared<const std::vector<std::int16_t>>(monoAt(clip, keptRate));
    keptVoice_[voice] = kept_.size();
    kept_.push_back({samples, std::clamp(volume, 0.0f, 1.0f), now, end, loop});
  }
  return voice;
}

std::vector<std::pair<AudioDevice::Voice, double>>::const_iterator SilentAudio::endOf(Voice voice) const {
  return std::find_if(ends_.begin(), ends_.end(), [voice](const auto& entry) { return entry.first == voice; });
}

bool SilentAudio::isPlaying(Voice voice, double now) const {
  auto it = endOf(voice);
  return it != ends_.end() && now < it->second;
}

void SilentAudio::stop(Voice voice) {
  if (auto it = keptVoice_.find(voice); it != keptVoice_.end()) {
    // A stopped voice ends at the last moment the device heard of (a sound card stops at once).
    Kept& k = kept_[it->second];
    // A voice that already ran out keeps its own end. With start 2, end 5 and lastNow_ 3, the end
    // becomes 3.
    k.end = std::min(k.end, std::max(k.start, lastNow_));
    keptVoice_.erase(it);
  }
  if (auto it = endOf(voice); it != ends_.end()) ends_.erase(it);
}

void SilentAudio::stopAll() {
  for (auto& [voice, index] : keptVoice_) {
    Kept& k = kept_[index];
    k.end = std::min(k.end, std::max(k.start, lastNow_));
  }
  keptVoice_.clear();
  ends_.clear();
}

double SilentAudio::mixPeak(double until) const {
  if (kept_.empty()) return 0;
  // The extra sample keeps the buffer non-empty when `until` is zero or negative.
  const auto length = static_cast<std::size_t>(std::max(0.0, until) * keptRate) + 1;
  std::vector<float> mix(length, 0.0f);
  for (const Kept& k : kept_) {
    const std::vector<std::int16_t>& samples = *k.samples;
    if (samples.empty()) continue;
    const auto first = static_cast<std::size_t>(k.start * keptRate);
    const double end = std::min(k.end, until);
    const auto last = std::min(length, static_cast<std::size_t>(std::max(0.0, end) * keptRate));
    for (std::size_t i = first; i < last; ++i) {
      const std::size_t at = i - first;
      // A one-shot leaves the loop after its last sample, while a looping sound wraps round
      // through the modulo below.
      if (!k.loop && at >= samples.size()) break;
      mix[i] += k.volume * static_cast<float>(samples[at % samples.size()]);
    }
  }
  float peak = 0;
  for (float v : mix) peak = std::max(peak, std::abs(v));
  return peak / 32767.0;
}

}  // namespace engine
