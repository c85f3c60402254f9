/*
 * Keeps the music loop and its icon in step with one stored flag, which is read on waking, applied
 * on start, and flipped, stored and applied again at each press.
 */
#include "ui/MusicToggle.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/data/Fields.h"
#include "engine/ui/Button.h"

void MusicToggle::describe(engine::Fields& f) {
  f.ref("music", music);
  f.ref("button", button);
  f.ref("icon", icon);
  f.check("music", static_cast<bool>(music), "needs the music's audio source");
}

void MusicToggle::awake() {
  on_ = scene().store().getInt(kKey, 1) == 1;
  if (button) button->addListener([this] { Toggle(); });
}

// The loop starts once every manager has woken (the sound manager gives it its clip then).
void MusicToggle::start() { apply(); }

void MusicToggle::Toggle() {
  on_ = !on_;
  scene().store().setInt(kKey, on_ ? 1 : 0);
  apply();
}

void MusicToggle::apply() {
  if (icon) icon->setActive(on_);
  if (!music) return;
  // A loop that is already playing is left alone, so applying "on" twice doesn't restart it.
  if (!on_) music->stop();
  else if (!music->isPlaying()) music->play();
}
