#pragma once
// The first-time player's hint: a hand over the arena that shows how to shoot, drag sideways to
// aim and lift to fire (or, with tap aiming, a tap), looping until the player fires. It shows
// at the start of each match until the player has fired `volleysToLearn` volleys in all; the
// count is stored under "TutorialShots", so a player who has learnt never sees it again.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

class TutorialHand : public engine::Component {
 public:
  static constexpr const char* kStoreKey = "TutorialShots";

  engine::Ref<engine::RectTransform> hand;
  // The ring that shows the finger pressing and lifting.
  engine::Ref<engine::Image> ring;
  int volleysToLearn = 3;
  // One loop of the motion, and how far the hand drags to each side (canvas units).
  float loopSeconds = 2.2f;
  float dragDistance = 220;

  void describe(engine::Fields& f) override;
  void update() override;

  void Initialisation();
  // A match starts: the hand shows unless the player has learnt.
  void MatchStarting();
  // The player pressed to aim: the hand steps aside.
  void PlayerAiming();
  // The player fired a volley: counted and stored; the hand goes for this match.
  void PlayerShot();
  // Back to the menus: the hand goes.
  void Hide();

  bool shown() const;
  int volleysFired() const { return fired_; }

 private:
  float age_ = 0;
  int fired_ = 0;
};
