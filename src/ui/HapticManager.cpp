/*
 * Passes a requested force to the scene's haptics, and does nothing without a GameManager or with
 * its haptics switch off.
 */
#include "ui/HapticManager.h"

#include "engine/core/Haptics.h"
#include "engine/core/Scene.h"
#include "game/GameManager.h"

void HapticManager::Haptic(HapticForce force) {
  GameManager* game = GameManager::instance.get();
  if (!game || !game->hapticActived) return;
  engine::Haptics& haptics = game->scene().haptics();
  switch (force) {
    case HapticForce::Heavy:
      haptics.impact(engine::HapticStrength::Heavy);
      break;
    case HapticForce::Medium:
      haptics.impact(engine::HapticStrength::Medium);
      break;
    case HapticForce::Light:
      // Light taps alone ask CanVibrate and report back through Vibrate; stronger impacts are
      // neither held back nor counted.
      if (!game->CanVibrate()) return;
      haptics.impact(engine::HapticStrength::Light);
      game->Vibrate();
      break;
  }
}
