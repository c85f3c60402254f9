#include "ui/SoundManager.h"

#include <initializer_list>
#include <memory>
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

std::shared_ptr<const AudioClip> clipOf(const AudioClip::Tone& tone) {
  return std::make_shared<const AudioClip>(AudioClip::synthesise(tone));
}

// Tones one after another in one clip (each fades in and out on its own, so no clicks between).
std::shared_ptr<const AudioClip> melody(std::initializer_list<AudioClip::Tone> tones) {
  std::vector<std::int16_t> samples;
  for (const AudioClip::Tone& t : tones) {
    const AudioClip part = AudioClip::synthesise(t);
    samples.insert(samples.end(), part.samples().begin(), part.samples().end());
  }
  return std::make_shared<const AudioClip>(std::move(samples), AudioClip::Tone{}.sampleRate);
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
  f.field("gateSoundGap", gateSoundGap);
  f.check("gateSoundGap", gateSoundGap >= 0, "must be 0 or more seconds");
}

void SoundManager::awake() {
  if (popSound && !popSound->clip()) popSound->setClip(popClip(880));
  if (popSoundIA && !popSoundIA->clip()) popSoundIA->setClip(popClip(620));
  if (xSound && !xSound->clip()) xSound->setClip(gateClip(990));
  if (xSoundIA && !xSoundIA->clip()) xSoundIA->setClip(gateClip(660));
  giveClip(winSound, winClip);
  giveClip(loseSound, loseClip);
  giveClip(clickSound, clickClip);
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

void SoundManager::PlayLimited(const engine::Ref<engine::AudioSource>& source, double& lastStart) {
  const GameManager* game = GameManager::instance.get();
  if (!game || !game->soundActived || !source || source->isPlaying()) return;
  const double now = scene().time().realtimeSinceStartup();
  if (now - lastStart < gateSoundGap) return;
  lastStart = now;
  source->play();
}
