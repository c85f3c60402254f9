#include "ui/SoundManager.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/AudioClip.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/ui/Button.h"
#include "game/GameManager.h"

namespace {

using engine::AudioClip;

// Clips are made with their length known and synthesised when first played (a device without
// sound never plays their samples); the awake makes them at once for a sound card.
constexpr int kRate = AudioClip::Tone{}.sampleRate;

std::shared_ptr<const AudioClip> clipOf(const AudioClip::Tone& tone) {
  return std::make_shared<const AudioClip>(AudioClip::framesOf(tone), tone.sampleRate,
                                           [tone] { return AudioClip::synthesise(tone).samples(); });
}

// Tones one after another in one clip (each fades in and out on its own, so no clicks between).
std::shared_ptr<const AudioClip> melody(std::initializer_list<AudioClip::Tone> list) {
  std::vector<AudioClip::Tone> tones(list);
  std::size_t frames = 0;
  for (const AudioClip::Tone& t : tones) frames += AudioClip::framesOf(t);
  return std::make_shared<const AudioClip>(frames, kRate, [tones] {
    std::vector<std::int16_t> samples;
    for (const AudioClip::Tone& t : tones) {
      const AudioClip part = AudioClip::synthesise(t);
      samples.insert(samples.end(), part.samples().begin(), part.samples().end());
    }
    return samples;
  });
}

AudioClip::Tone note(AudioClip::Wave wave, float hz, float seconds, float amplitude, float release) {
  AudioClip::Tone t;
  t.wave = wave;
  t.startHz = t.endHz = hz;
  t.seconds = seconds;
  t.amplitude = amplitude;
  t.release = release;
  return t;
}

// A tone starting `at` seconds into a clip made of several.
struct Layer {
  AudioClip::Tone tone;
  float at;
};

// Tones mixed over each other into one clip, `seconds` long (0: until the last one ends).
std::shared_ptr<const AudioClip> layered(std::vector<Layer> layers, float seconds = 0) {
  float length = seconds;
  if (length <= 0)
    for (const Layer& l : layers) length = std::max(length, l.at + l.tone.seconds);
  const auto frames = static_cast<std::size_t>(length * kRate);
  return std::make_shared<const AudioClip>(frames, kRate, [layers = std::move(layers), frames] {
    std::vector<float> mix(frames, 0.0f);
    for (const Layer& l : layers) {
      const AudioClip part = AudioClip::synthesise(l.tone);
      const auto start = static_cast<std::size_t>(l.at * kRate);
      for (std::size_t i = 0; i < part.samples().size() && start + i < mix.size(); ++i)
        mix[start + i] += static_cast<float>(part.samples()[i]);
    }
    std::vector<std::int16_t> samples(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i)
      samples[i] = static_cast<std::int16_t>(std::clamp(mix[i], -32767.0f, 32767.0f));
    return samples;
  });
}

// A short soft pop: a sine dropping in pitch; the opponent's sits lower.
std::shared_ptr<const AudioClip> popClip(float startHz) {
  AudioClip::Tone tone = note(AudioClip::Wave::Sine, startHz, 0.09f, 0.35f, 0.06f);
  tone.endHz = startHz * 0.45f;
  return clipOf(tone);
}

// A bright blip rising a fifth: a gate passed.
std::shared_ptr<const AudioClip> gateClip(float startHz) {
  AudioClip::Tone tone = note(AudioClip::Wave::Triangle, startHz, 0.06f, 0.28f, 0.04f);
  tone.endHz = startHz * 1.5f;
  return clipOf(tone);
}

std::shared_ptr<const AudioClip> winClip() {  // a major arpeggio up to the octave
  using W = AudioClip::Wave;
  return melody({note(W::Triangle, 523.3f, 0.1f, 0.4f, 0.04f), note(W::Triangle, 659.3f, 0.1f, 0.4f, 0.04f),
                 note(W::Triangle, 784.0f, 0.1f, 0.4f, 0.04f), note(W::Triangle, 1046.5f, 0.32f, 0.4f, 0.25f)});
}

std::shared_ptr<const AudioClip> loseClip() {  // three falling notes, the last held
  using W = AudioClip::Wave;
  return melody({note(W::Sine, 392.0f, 0.16f, 0.4f, 0.06f), note(W::Sine, 329.6f, 0.16f, 0.4f, 0.06f),
                 note(W::Sine, 261.6f, 0.45f, 0.4f, 0.35f)});
}

std::shared_ptr<const AudioClip> clickClip() {
  AudioClip::Tone tone = note(AudioClip::Wave::Square, 1400, 0.025f, 0.12f, 0.018f);
  tone.endHz = 900;
  return clipOf(tone);
}

// Four chords of two bars at 100 beats a minute (9.6 s), looping seamlessly: a soft pad, a bass
// on beats one and three and a quiet arpeggio an octave up. Made once; the clip never changes.
std::shared_ptr<const AudioClip> musicClip() {
  static const std::shared_ptr<const AudioClip> clip = [] {
    using W = AudioClip::Wave;
    constexpr float kBeat = 0.6f, kChord = 4 * kBeat;
    const float chords[4][3] = {{261.6f, 329.6f, 392.0f},   // C
                                {220.0f, 261.6f, 329.6f},   // A minor
                                {174.6f, 220.0f, 261.6f},   // F
                                {196.0f, 246.9f, 293.7f}};  // G
    std::vector<Layer> layers;
    for (int c = 0; c < 4; ++c) {
      const float at = static_cast<float>(c) * kChord;
      for (float hz : chords[c]) {
        AudioClip::Tone pad = note(W::Triangle, hz, kChord, 0.07f, 0.6f);
        pad.attack = 0.3f;
        layers.push_back({pad, at});
      }
      for (int beat = 0; beat < 4; beat += 2)
        layers.push_back(
            {note(W::Sine, chords[c][0] / 2, 2 * kBeat, 0.16f, 0.5f), at + static_cast<float>(beat) * kBeat});
      for (int step = 0; step < 8; ++step)
        layers.push_back({note(W::Sine, chords[c][step % 3] * 2, kBeat / 2, 0.07f, 0.22f),
                          at + static_cast<float>(step) * kBeat / 2});
    }
    return layered(layers, 4 * kChord);
  }();
  return clip;
}

// A soft thump as a ball leaves the cannon: a low sine dropping fast under a breath of noise.
std::shared_ptr<const AudioClip> shotClip(float hz) {
  AudioClip::Tone body = note(AudioClip::Wave::Sine, hz, 0.07f, 0.3f, 0.05f);
  body.endHz = hz * 0.5f;
  AudioClip::Tone air = note(AudioClip::Wave::Noise, 0, 0.025f, 0.05f, 0.02f);
  return layered({{body, 0}, {air, 0}});
}

// A ball home in the net: a glassy high tick, rising.
std::shared_ptr<const AudioClip> collectClip() {
  AudioClip::Tone tone = note(AudioClip::Wave::Sine, 1318.5f, 0.07f, 0.25f, 0.05f);
  tone.endHz = 1568.0f;
  return clipOf(tone);
}

// A purchase: two bright rising notes and a sparkle over them.
std::shared_ptr<const AudioClip> purchaseClip() {
  using W = AudioClip::Wave;
  return layered({{note(W::Triangle, 784.0f, 0.09f, 0.3f, 0.04f), 0},
                  {note(W::Triangle, 1174.7f, 0.28f, 0.3f, 0.22f), 0.08f},
                  {note(W::Sine, 2349.3f, 0.2f, 0.08f, 0.18f), 0.1f}});
}

// One coin counted: a tiny metallic tick.
std::shared_ptr<const AudioClip> coinClip() {
  using W = AudioClip::Wave;
  return layered({{note(W::Triangle, 2093.0f, 0.035f, 0.16f, 0.03f), 0},
                  {note(W::Sine, 3136.0f, 0.03f, 0.06f, 0.025f), 0}});
}

// A screen or popup opening: a short soft swoop up.
std::shared_ptr<const AudioClip> popupClip() {
  AudioClip::Tone tone = note(AudioClip::Wave::Sine, 330, 0.13f, 0.28f, 0.08f);
  tone.endHz = 740;
  tone.attack = 0.02f;
  return clipOf(tone);
}

// The last chance: a two-tone alarm, three times (about one second of the offer's four).
std::shared_ptr<const AudioClip> alarmClip() {
  using W = AudioClip::Wave;
  std::vector<Layer> layers;
  for (int i = 0; i < 6; ++i)
    layers.push_back(
        {note(W::Triangle, i % 2 == 0 ? 987.8f : 740.0f, 0.15f, 0.3f, 0.03f), 0.16f * static_cast<float>(i)});
  return layered(layers);
}

// A video's reward: a quick sparkling arpeggio up to a held top note.
std::shared_ptr<const AudioClip> rewardClip() {
  using W = AudioClip::Wave;
  const float notes[] = {659.3f, 784.0f, 987.8f, 1318.5f};
  std::vector<Layer> layers;
  for (int i = 0; i < 4; ++i) {
    const bool last = i == 3;
    const float at = 0.065f * static_cast<float>(i);
    layers.push_back({note(W::Triangle, notes[i], last ? 0.4f : 0.07f, 0.3f, last ? 0.32f : 0.03f), at});
    layers.push_back({note(W::Sine, notes[i] * 2, last ? 0.3f : 0.05f, 0.07f, last ? 0.25f : 0.03f), at});
  }
  return layered(layers);
}

void giveClip(const engine::Ref<engine::AudioSource>& source, std::shared_ptr<const AudioClip> (*make)()) {
  if (source && !source->clip()) source->setClip(make());
}

}  // namespace

void SoundManager::describe(engine::Fields& f) {
  f.ref("popSound", popSound);
  f.ref("popSoundIA", popSoundIA);
  f.ref("xSound", xSound);
  f.ref("xSoundIA", xSoundIA);
  f.ref("winSound", winSound);
  f.ref("loseSound", loseSound);
  f.ref("clickSound", clickSound);
  f.ref("shotSound", shotSound);
  f.ref("shotSoundIA", shotSoundIA);
  f.ref("collectSound", collectSound);
  f.ref("purchaseSound", purchaseSound);
  f.ref("coinSound", coinSound);
  f.ref("popupSound", popupSound);
  f.ref("alarmSound", alarmSound);
  f.ref("rewardSound", rewardSound);
  f.ref("music", music);
  f.field("gateSoundGap", gateSoundGap);
  f.field("shotSoundGap", shotSoundGap);
  f.field("collectSoundGap", collectSoundGap);
  f.field("coinSoundGap", coinSoundGap);
  for (const auto& [name, gap] : {std::pair{"gateSoundGap", gateSoundGap}, {"shotSoundGap", shotSoundGap},
                                  {"collectSoundGap", collectSoundGap}, {"coinSoundGap", coinSoundGap}})
    f.check(name, gap >= 0, "must be 0 or more seconds");
}

void SoundManager::awake() {
  if (popSound && !popSound->clip()) popSound->setClip(popClip(880));
  if (popSoundIA && !popSoundIA->clip()) popSoundIA->setClip(popClip(620));
  if (xSound && !xSound->clip()) xSound->setClip(gateClip(990));
  if (xSoundIA && !xSoundIA->clip()) xSoundIA->setClip(gateClip(660));
  giveClip(winSound, winClip);
  giveClip(loseSound, loseClip);
  giveClip(clickSound, clickClip);
  if (shotSound && !shotSound->clip()) shotSound->setClip(shotClip(260));
  if (shotSoundIA && !shotSoundIA->clip()) shotSoundIA->setClip(shotClip(200));
  giveClip(collectSound, collectClip);
  giveClip(purchaseSound, purchaseClip);
  giveClip(coinSound, coinClip);
  giveClip(popupSound, popupClip);
  giveClip(alarmSound, alarmClip);
  giveClip(rewardSound, rewardClip);
  giveClip(music, musicClip);
  // A sound card plays the samples: make them now rather than at a first play.
  if (scene().audio().playsSamples())
    for (const engine::Ref<engine::AudioSource>* source :
         {&popSound, &popSoundIA, &xSound, &xSoundIA, &winSound, &loseSound, &clickSound, &shotSound, &shotSoundIA,
          &collectSound, &purchaseSound, &coinSound, &popupSound, &alarmSound, &rewardSound, &music})
      if (*source && (*source)->clip()) (*source)->clip()->samples();
  // Every button that acts clicks; the reference reads as none once this manager is gone.
  engine::Button::setClickObserver([self = engine::Ref<SoundManager>(this)](engine::Button&) {
    if (SoundManager* sound = self.get()) sound->PlayClickSound();
  });
}

void SoundManager::PlayPop(const engine::Ref<engine::AudioSource>& source) {
  const GameManager* game = GameManager::instance.get();
  if (!game || !game->soundActived || !source || source->isPlaying()) return;
  source->play();
}

void SoundManager::PlayLimited(const engine::Ref<engine::AudioSource>& source, double& lastStart, float gap) {
  const GameManager* game = GameManager::instance.get();
  if (!game || !game->soundActived || !source || source->isPlaying()) return;
  const double now = scene().time().realtimeSinceStartup();
  if (now - lastStart < gap) return;
  lastStart = now;
  source->play();
}
