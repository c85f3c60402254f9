#pragma once
// The sound card, through SDL_mixer. One per program: it opens the default output device.
// Clips are converted to the device's format on first play and kept until the device closes.
#include <SDL_mixer.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/AudioDevice.h"

namespace engine {

class MixerAudio : public AudioDevice {
 public:
  // Opens the default output device. A machine without one gets a silent device instead, with a
  // line on stderr saying why.
  static std::shared_ptr<AudioDevice> open();
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  Voice play(const AudioClip& clip, float volume, double now, bool loop) override;
  bool isPlaying(Voice voice, double now) const override;
  void stop(Voice voice) override;

  static constexpr int channelCount = 32;

 protected:
  void stopAll() override;
  void holdAll(bool held) override;

 private:
  MixerAudio();
  struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
  };
  struct Converted {
    std::vector<std::uint8_t> data;  // the device-format samples the chunk points into
    std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
  };
  Mix_Chunk* chunkFor(const AudioClip& clip);
  int channelOf(Voice voice) const;

  std::unordered_map<std::uint64_t, Converted> chunks_;  // by clip id
  std::vector<Voice> channelVoice_;                      // the voice each channel last played
  Voice next_ = 1;
};

}  // namespace engine
