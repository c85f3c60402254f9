#pragma once
// A short sound held in memory as 16-bit PCM. The game's few sounds are synthesised at start-up.
// A clip can also be made with its length known and its samples made on first use: a device
// without sound only measures a clip's length, so a headless run never synthesises them.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class AudioClip {
 public:
  enum class Wave { Sine, Square, Triangle, Noise };

  // A synthesised sound: a wave whose pitch glides from startHz to endHz, with a short fade-in
  // and a fade-out to silence over `release` seconds at the end (no clicks at either edge).
  struct Tone {
    Wave wave = Wave::Sine;
    float seconds = 0.1f;
    float startHz = 440;
    float endHz = 440;
    float amplitude = 0.5f;  // 0..1 of full scale
    float attack = 0.005f;
    float release = 0.05f;
    std::uint32_t noiseSeed = 1;
    int sampleRate = 44100;
  };

  // `samples` are interleaved frames of `channels` samples each.
  AudioClip(std::vector<std::int16_t> samples, int sampleRate, int channels = 1);
  // `frames` mono frames, whose samples `make` returns when first asked for (on the thread that
  // asks: the game's, which is where devices read clips). make must return exactly that many.
  AudioClip(std::size_t frames, int sampleRate, std::function<std::vector<std::int16_t>()> make);

  static AudioClip synthesise(const Tone& tone);
  // The frame count synthesise(tone) gives, without synthesising.
  static std::size_t framesOf(const Tone& tone);

  const std::vector<std::int16_t>& samples() const {
    if (make_) makeSamples();
    return samples_;
  }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  std::size_t frameCount() const { return frames_; }
  double duration() const { return static_cast<double>(frameCount()) / sampleRate_; }
  // Unique for the life of the program: devices key their converted copies by it.
  std::uint64_t id() const { return id_; }

 private:
  void makeSamples() const;

  mutable std::vector<std::int16_t> samples_;
  mutable std::function<std::vector<std::int16_t>()> make_;
  std::size_t frames_;
  int sampleRate_;
  int channels_;
  std::uint64_t id_;
};

}  // namespace engine
