#pragma once
// A shooter: the human's cannon at the bottom or the AI's at the top. This is the part the game
// spine calls; aiming, ammunition and firing arrive with the arena and shooting work.
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

class Player : public engine::Component {
 public:
  bool isIA = false;
  engine::Ref<engine::Node> filet;       // the net: the ball-collecting area behind the cannon
  engine::Ref<engine::Node> spawnPoint;  // where balls are created and return to
  std::vector<int> multiplicatorAvaible;  // the side's gate tier bag

  void describe(engine::Fields& f) override;

  void Initialisation() {}
  void RestartForGame() {}
  void ActivateCanon() {}
  void StartGame() {}
  void FreezeState(bool) {}
};
