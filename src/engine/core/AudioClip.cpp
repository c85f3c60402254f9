/*
 * Holds 16-bit samples that are given directly, made later by a function, or synthesised from a
 * Tone. A clip with a function states its frame count up front, and makeSamples checks the result
 * against it. Both constructors take a new id from one atomic counter.
 */
#include "engine/core/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <random>
#include <stdexcept>
#include <string>

namespace engine {

namespace {
std::atomic<std::uint64_t> nextClipId{1};
}

AudioClip::AudioClip(std::vector<std::int16_t> samples, int sampleRate, int channels)
    : samples_(std::move(samples)),
      sampleRate_(std::max(1, sampleRate)),
      channels_(std::max(1, channels)),
      id_(nextClipId++) {
  // A frame is one sample per channel; the division drops an incomplete last frame, so 7 stereo
  // samples count as 3.
  frames_ = samples_.size() / static_cast<std::size_t>(channels_);
}

AudioClip::AudioClip(std::size_t frames, int sampleRate, std::function<std::vector<std::int16_t>()> make)
    : make_(std::move(make)), frames_(frames), sampleRate_(std::max(1, sampleRate)), channels_(1), id_(nextClipId++) {}

void AudioClip::makeSamples() const {
  std::vector<std::int16_t> made = make_();
  make_ = nullptr;
  if (made.size() != frames_)
    throw std::logic_error("AudioClip: made " + std::to_string(made.size()) + " samples for a clip of " +
                           std::to_string(frames_) + " frames");
  samples_ = std::move(made);
}

// Rounds down, and a negative length gives 0 frames.
std::size_t AudioClip::framesOf(const Tone& tone) {
  const int rate = std::max(1, tone.sampleRate);
  return static_cast<std::size_t>(std::max(0.0f, tone.seconds) * static_cast<float>(rate));
}

AudioClip AudioClip::synthesise(const Tone& tone) {
  const int rate = std::max(1, tone.sampleRate);
  const std::size_t count = framesOf(tone);
  const double amplitude = std::clamp(tone.amplitude, 0.0f, 1.0f) * 32767.0;
  std::minstd_rand noise(tone.noiseSeed);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);

  std::vector<std::int16_t> samples(count);
  double phase = 0;  // in cycles, accumulated so that a pitch glide stays continuous
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate;
    // Runs from 0 to 1 inclusive, so the last sample uses endHz; a lone sample uses startHz.
    const double progress = count > 1 ? static_cast<double>(i) / static_cast<double>(count - 1) : 0.0;
    const double hz = tone.startHz + (tone.endHz - tone.startHz) * progress;
    double value = 0;
    switch (tone.wave) {
      case Wave::Sine: value = std::sin(2 * std::numbers::pi * phase); break;
      case Wave::Square: value = phase - std::floor(phase) < 0.5 ? 1.0 : -1.0; break;
      // Starts at -1 and peaks at half a cycle: phase 0.25 gives 4 * 0.25 - 1 = 0.
      case Wave::Triangle: value = 4 * std::abs(phase - std::floor(phase + 0.5)) - 1; break;
      case Wave::Noise: value = unit(noise); break;
    }
    // At a rate of 44100, 441 Hz adds 0.01 cycle per sample.
    phase += hz / rate;
    // Counts the current sample, so the last one still has 1 / rate seconds left and the release
    // ends just above silence.
    const double remaining = static_cast<double>(count - i) / rate;
    double envelope = 1.0;
    if (tone.attack > 0 && t < tone.attack) envelope = t / tone.attack;
    // Where attack and release overlap in a short tone, the lower level wins.
    if (tone.release > 0 && remaining < tone.release) envelope = std::min(envelope, remaining / tone.release);
    samples[i] = static_cast<std::int16_t>(std::lround(std::clamp(value * envelope, -1.0, 1.0) * amplitude));
  }
  return AudioClip(std::move(samples), rate, 1);
}

}  // namespace engine
