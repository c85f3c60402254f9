#include "ui/SoundManager.h"

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/AudioClip.h"
#include "engine/data/Fields.h"
#include "game/GameManager.h"

namespace {

// A short soft pop: a sine dropping in pitch; the opponent's sits lower.
std::shared_ptr<const engine::AudioClip> popClip(float startHz) {
  engine::AudioClip::Tone tone;
  tone.wave = engine::AudioClip::Wave::Sine;
  tone.seconds = 0.09f;
  tone.startHz = startHz;
  tone.endHz = startHz * 0.45f;
  tone.amplitude = 0.35f;
  tone.release = 0.06f;
  return std::make_shared<const engine::AudioClip>(engine::AudioClip::synthesise(tone));
}

}  // namespace

void SoundManager::describe(engine::Fields& f) {
  f.ref("popSound", popSound);
  f.ref("popSoundIA", popSoundIA);
  f.ref("xSound", xSound);
  f.ref("xSoundIA", xSoundIA);
}

void SoundManager::awake() {
  if (popSound && !popSound->clip()) popSound->setClip(popClip(880));
  if (popSoundIA && !popSoundIA->clip()) popSoundIA->setClip(popClip(620));
}

void SoundManager::PlayPop(const engine::Ref<engine::AudioSource>& source) {
  const GameManager* game = GameManager::instance.get();
  if (!game || !game->soundActived || !source || source->isPlaying()) return;
  source->play();
}
