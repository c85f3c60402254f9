/*
 * Turns key presses, lost focus and two buttons into switching one node on or off, with that
 * node's own active state as the only record of whether the pause screen is up.
 */
#include "ui/PauseScreen.h"

#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/ScreenCover.h"
#include "engine/data/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextInput.h"
#include "game/GameManager.h"
#include "ui/SoundManager.h"

void PauseScreen::describe(engine::Fields& f) {
  f.ref("screen", screen);
  f.ref("resumeButton", resumeButton);
  f.ref("mainMenuButton", mainMenuButton);
}

void PauseScreen::awake() {
  cover_ = engine::Ref<engine::ScreenCover>(screen->getComponent<engine::ScreenCover>());
  resumeButton->addListener([this] { Resume(); });
  mainMenuButton->addListener([this] { BackToMainMenu(); });
  screen->setActive(false);
}

bool PauseScreen::shown() const { return screen && screen->activeSelf(); }

void PauseScreen::update() {
  const engine::Input& input = scene().input();
  // P is a letter while a name is being typed.
  const bool typing = engine::TextInput::shared().active();
  const bool key = input.keyPressed("escape") || (input.keyPressed("p") && !typing);
  // One press either closes or opens, never both in a frame. Losing the focus while the screen is
  // up leaves it up.
  if (shown()) {
    if (key) Resume();
  } else if (key || input.focusLost()) {
    Open();
  }
}

void PauseScreen::Open() {
  if (shown() || engine::ScreenCover::anyActive(scene(), cover_.get())) return;
  screen->setActive(true);
  if (GameManager* game = GameManager::instance.get(); game && game->soundScript) game->soundScript->PlayPopupSound();
}

void PauseScreen::Resume() { screen->setActive(false); }

void PauseScreen::BackToMainMenu() {
  // Comes first, so the screen is already off when the match is abandoned, and goes off even when
  // there is no game manager.
  Resume();
  if (GameManager* game = GameManager::instance.get()) game->AbandonMatch();
}
