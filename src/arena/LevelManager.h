#pragma once
// The arena: the current level layout, the central bar and both shooters. The spine uses its
// start-up and restart hooks; the layouts, the bar and the gates arrive with the arena work.
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Ref.h"

class Player;

class LevelManager : public engine::Component {
 public:
  engine::Ref<Player> playerScript;  // the human, at the bottom
  engine::Ref<Player> iaScript;      // the AI, at the top
  engine::Ref<engine::Node> centralBar;
  engine::Ref<engine::Node> actualLevel;
  engine::Ref<engine::Node> winFx;

  void describe(engine::Fields& f) override;

  // Marks the top shooter as the AI and initialises both shooters.
  void Initialisation();
  void RestartForGame();
  void GetNewMultiplicators(Player&) {}
  // Stand-in until the arena's own: moves the bar, no win or lose test.
  void MoveCentralBar(float value) {
    if (centralBar) centralBar->setPosition(centralBar->position() + engine::Vec3(0, value, 0));
  }
};
