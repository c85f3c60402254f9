/*
 * Adds one click listener to its node's button; until a button is found wired_ stays false, so a
 * later enable tries again.
 */
#include "ui/WinContinueButton.h"

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "game/GameManager.h"

void WinContinueButton::onEnable() {
  if (wired_) return;
  auto* button = node().getComponent<engine::Button>();
  if (!button) return;
  wired_ = true;
  button->addListener([] {
    if (GameManager* game = GameManager::instance.get()) game->ReturnToMainMenuAndRestartGame();
  });
}
