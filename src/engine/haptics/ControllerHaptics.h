#pragma once
// Impacts as a short rumble of the first connected game controller; nothing when there is none.
// A controller plugged in later is picked up at the next impact (the window's event loop keeps
// SDL's device list current).
#include <SDL.h>

#include <memory>

#include "engine/core/Haptics.h"

namespace engine {

class ControllerHaptics : public Haptics {
 public:
  ControllerHaptics();
  ~ControllerHaptics() override;
  ControllerHaptics(const ControllerHaptics&) = delete;
  ControllerHaptics& operator=(const ControllerHaptics&) = delete;

  void impact(HapticStrength strength) override;
  bool hasController() const { return controller_ != nullptr; }

  struct Rumble {
    Uint16 low, high;  // motor strengths
    Uint32 milliseconds;
  };
  static Rumble rumbleFor(HapticStrength strength);

 private:
  struct ControllerCloser {
    void operator()(SDL_GameController* c) const { SDL_GameControllerClose(c); }
  };
  // Keeps the open controller while it stays attached, else opens the first one found.
  void findController();

  bool initialised_ = false;
  std::unique_ptr<SDL_GameController, ControllerCloser> controller_;
};

}  // namespace engine
