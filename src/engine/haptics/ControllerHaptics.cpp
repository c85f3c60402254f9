/*
 * Plays each impact as a fixed pair of motor strengths and a duration on one open controller. The
 * controller is looked for at the impact itself, not at construction, so an unplugged one is
 * replaced by the next found. Without SDL's controller support, impacts do nothing.
 */
#include "engine/haptics/ControllerHaptics.h"

#include <cstdio>

namespace engine {

ControllerHaptics::ControllerHaptics() {
  initialised_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!initialised_) std::fprintf(stderr, "haptics: no game controller support (%s)\n", SDL_GetError());
}

ControllerHaptics::~ControllerHaptics() {
  // Closed by hand because the member's own destructor would run only after the subsystem has been
  // shut down below.
  controller_.reset();
  if (initialised_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

ControllerHaptics::Rumble ControllerHaptics::rumbleFor(HapticStrength strength) {
  switch (strength) {
    case HapticStrength::Light: return {0x2000, 0x3000, 40};
    case HapticStrength::Medium: return {0x5000, 0x6000, 70};
    case HapticStrength::Heavy: return {0xC000, 0xE000, 150};
  }
  return {0, 0, 0};
}

void ControllerHaptics::findController() {
  if (controller_ && SDL_GameControllerGetAttached(controller_.get())) return;
  controller_.reset();
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    controller_.reset(SDL_GameControllerOpen(i));
    if (controller_) return;
  }
}

void ControllerHaptics::impact(HapticStrength strength) {
  if (!initialised_) return;
  findController();
  if (!controller_) return;
  const Rumble r = rumbleFor(strength);
  // A controller without motors refuses; there is nothing else to try.
  SDL_GameControllerRumble(controller_.get(), r.low, r.high, r.milliseconds);
}

}  // namespace engine
