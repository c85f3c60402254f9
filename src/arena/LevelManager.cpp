#include "arena/LevelManager.h"

#include "engine/Fields.h"
#include "shooters/Player.h"

void LevelManager::describe(engine::Fields& f) {
  f.ref("playerScript", playerScript);
  f.ref("iaScript", iaScript);
  f.ref("centralBar", centralBar);
  f.ref("winFx", winFx);
  f.check("playerScript", static_cast<bool>(playerScript), "needs the human's shooter");
  f.check("iaScript", static_cast<bool>(iaScript), "needs the AI's shooter");
}

void LevelManager::Initialisation() {
  iaScript->isIA = true;
  playerScript->isIA = false;
  playerScript->Initialisation();
  iaScript->Initialisation();
}

void LevelManager::RestartForGame() {
  if (centralBar) centralBar->setPosition({0, 0, 0});
  playerScript->RestartForGame();
  iaScript->RestartForGame();
}
