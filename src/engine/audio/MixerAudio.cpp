/*
 * Plays clips through SDL_mixer, with SilentAudio as the fallback when no output opens. play takes
 * a free mixer channel, records a fresh voice number for it in channelVoice_ and returns that
 * number; stop and isPlaying find the channel again through channelOf. Converted samples stay in
 * chunks_ by clip id, so later plays reuse them.
 */
#include "engine/audio/MixerAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/SilentAudio.h"

namespace engine {

std::shared_ptr<AudioDevice> MixerAudio::open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
    std::fprintf(stderr, "audio: cannot start SDL audio (%s); carrying on without sound\n", SDL_GetError());
    return std::make_shared<SilentAudio>();
  }
  if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, 0) < 0) {
    std::fprintf(stderr, "audio: no sound device could be opened (%s); carrying on without sound\n",
                 Mix_GetError());
    // Undoes the start above, since no MixerAudio will exist to do it in its destructor.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return std::make_shared<SilentAudio>();
  }
  return std::shared_ptr<AudioDevice>(new MixerAudio());
}

MixerAudio::MixerAudio() : channelVoice_(channelCount, noVoice) { Mix_AllocateChannels(channelCount); }

MixerAudio::~MixerAudio() {
  // Chunks must not be freed while a channel still reads them.
  Mix_HaltChannel(-1);
  // Chunks are freed while the mixer is still open; then the mixer and the audio subsystem close
  // in reverse order of opening.
  chunks_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Null means that the mixer is not open, the conversion failed or the clip is empty. Failures are
// not stored, so the next play tries again.
Mix_Chunk* MixerAudio::chunkFor(const AudioClip& clip) {
  if (auto it = chunks_.find(clip.id()); it != chunks_.end()) return it->second.chunk.get();
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&rate, &format, &channels) == 0) return nullptr;

  const auto bytes = static_cast<int>(clip.samples().size() * sizeof(std::int16_t));
  SDL_AudioCVT cvt;
  const int needed = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.channels()), clip.sampleRate(),
                                       format, static_cast<Uint8>(channels), rate);
  if (needed < 0) {
    std::fprintf(stderr, "audio: cannot convert a clip to the device's format (%s)\n", SDL_GetError());
    return nullptr;
  }
  Converted converted;
  // SDL converts in place, so the buffer needs room for the largest intermediate size: 1000 bytes
  // with a len_mult of 4 take 4000.
  converted.data.resize(static_cast<std::size_t>(bytes) * static_cast<std::size_t>(needed ? cvt.len_mult : 1));
  if (bytes > 0) std::memcpy(converted.data.data(), clip.samples().data(), static_cast<std::size_t>(bytes));
  if (needed) {
    cvt.len = bytes;
    cvt.buf = converted.data.data();
    if (SDL_ConvertAudio(&cvt) < 0) {
      std::fprintf(stderr, "audio: cannot convert a clip to the device's format (%s)\n", SDL_GetError());
      return nullptr;
    }
    converted.data.resize(static_cast<std::size_t>(cvt.len_cvt));
  }
  if (converted.data.empty()) return nullptr;
  // The chunk points into data without copying it, so the two are kept together; moving the vector
  // into the map leaves its buffer where it is.
  converted.chunk.reset(Mix_QuickLoad_RAW(converted.data.data(), static_cast<Uint32>(converted.data.size())));
  if (!converted.chunk) return nullptr;
  Mix_Chunk* chunk = converted.chunk.get();
  chunks_.emplace(clip.id(), std::move(converted));
  return chunk;
}

AudioDevice::Voice MixerAudio::play(const AudioClip& clip, float volume, double, bool loop) {
  if (muted() || held()) return noVoice;
  Mix_Chunk* chunk = chunkFor(clip);
  if (!chunk) return noVoice;
  const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0 || channel >= channelCount) return noVoice;  // every channel busy: the sound is dropped
  // A channel keeps the volume of its last sound, so it is set on each play; 0.5 becomes 64 of
  // 128.
  Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  const Voice voice = next_++;
  channelVoice_[static_cast<std::size_t>(channel)] = voice;
  return voice;
}

int MixerAudio::channelOf(Voice voice) const {
  if (voice == noVoice) return -1;
  for (int c = 0; c < channelCount; ++c)
    if (channelVoice_[static_cast<std::size_t>(c)] == voice) return c;
  return -1;  // its channel has since played another sound
}

// A voice stays recorded after its sound ends, so the channel must be asked as well.
bool MixerAudio::isPlaying(Voice voice, double) const {
  const int channel = channelOf(voice);
  return channel >= 0 && Mix_Playing(channel) != 0;
}

void MixerAudio::stop(Voice voice) {
  const int channel = channelOf(voice);
  if (channel >= 0) Mix_HaltChannel(channel);
}

void MixerAudio::stopAll() { Mix_HaltChannel(-1); }

void MixerAudio::holdAll(bool held) {
  if (held)
    Mix_Pause(-1);
  else
    Mix_Resume(-1);
}

}  // namespace engine
