#pragma once
// The win screen's plain continue control: a click goes back to the main screen with a fresh
// arena. It stands in for the multiplier mini-game's two continue buttons until that game is
// built, so the win screen always has a way on.
#include "engine/core/Component.h"

class WinContinueButton : public engine::Component {
 public:
  // Wired once, the first time the win screen shows it; the click reaches the game manager
  // live at that moment.
  void onEnable() override;

 private:
  bool wired_ = false;
};
