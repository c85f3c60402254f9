#include "arena/LevelManager.h"

#include <algorithm>
#include <cmath>

#include "arena/Level.h"
#include "engine/Collider2D.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/ShapeRenderer.h"
#include "game/GameManager.h"
#include "shooters/Player.h"

namespace {

const char* const kHeight = "Height";

float yOf(const engine::Ref<engine::Node>& node) { return node->position().y; }

}  // namespace

void LevelManager::describe(engine::Fields& f) {
  f.ref("playerScript", playerScript);
  f.ref("iaScript", iaScript);
  f.ref("centralBar", centralBar);
  f.ref("freezeFx", freezeFx);
  f.ref("winFx", winFx);
  f.templ("allLevels", allLevels);
  f.field("forcedLevel", forcedLevel);
  f.check("playerScript", static_cast<bool>(playerScript), "needs the human's shooter");
  f.check("iaScript", static_cast<bool>(iaScript), "needs the AI's shooter");
  f.check("centralBar", static_cast<bool>(centralBar), "needs the central bar's collider");
  f.check("centralBar", [this] { return !centralBar || centralBar->node().compareTag("Central"); },
          "the central bar's node must be tagged \"Central\"");
  f.check("allLevels", !allLevels.empty(), "needs at least one level layout");
  f.check("forcedLevel", forcedLevel < static_cast<int>(allLevels.size()),
          "must be negative (the level number chooses) or an index into allLevels");
  // The bar starts at the origin and travels between the spawn points; for a match to start
  // undecided and be decidable, each net lies between its side's spawn point and the origin.
  const auto placed = [this] {
    return playerScript && iaScript && playerScript->spawnPoint && playerScript->filet && iaScript->spawnPoint &&
           iaScript->filet;
  };
  f.check("playerScript", [&] { return !playerScript || (playerScript->spawnPoint && playerScript->filet); },
          "the human's shooter needs its spawnPoint and filet");
  f.check("iaScript", [&] { return !iaScript || (iaScript->spawnPoint && iaScript->filet); },
          "the AI's shooter needs its spawnPoint and filet");
  f.check(
      "playerScript",
      [&] { return !placed() || (yOf(playerScript->spawnPoint) < yOf(playerScript->filet) && yOf(playerScript->filet) < 0); },
      "the human's net must lie between its spawn point (below) and the origin");
  f.check(
      "iaScript", [&] { return !placed() || (0 < yOf(iaScript->filet) && yOf(iaScript->filet) < yOf(iaScript->spawnPoint)); },
      "the AI's net must lie between the origin and its spawn point (above)");
}

float LevelManager::RoundHeight(float y) {
  const float scaled = y * 100.0f;  // in float, on purpose: the rounding is defined on this product
  // nearbyint rounds in the current mode, which is to-nearest with ties to even.
  return std::nearbyint(scaled) / 100.0f;
}

void LevelManager::Initialisation() {
  playerScript->Initialisation();
  iaScript->isIA = true;
  iaScript->Initialisation();
}

void LevelManager::RestartForGame() {
  playerScript->multiplicatorAvaible.clear();
  iaScript->multiplicatorAvaible.clear();
  CreateLevel();
  centralBar->node().setPosition({0, 0, 0});
  playerScript->RestartForGame();
  iaScript->RestartForGame();
  if (winFx) winFx->setActive(false);
  if (freezeFx) freezeFx->setActive(false);
}

int LevelManager::TemplateIndexFor(int level) const {
  if (forcedLevel >= 0) return forcedLevel;
  const int count = static_cast<int>(allLevels.size());
  return ((level - 1) % count + count) % count;
}

void LevelManager::CreateLevel() {
  DestroyLevel();
  engine::Node* instance = allLevels.at(TemplateIndexFor(GameManager::instance->level)).instantiate(scene());
  actualLevel = engine::Ref<Level>(instance->getComponent<Level>());
  actualLevel->Initialisation();
}

void LevelManager::DestroyLevel() {
  if (actualLevel) scene().destroyImmediate(actualLevel->node());
  actualLevel.reset();
}

void LevelManager::MoveCentralBar(float value) {
  engine::Node& bar = centralBar->node();
  const engine::Vec3 p = bar.position() + engine::Vec3(0, value, 0);
  const float low = yOf(playerScript->spawnPoint);
  const float high = yOf(iaScript->spawnPoint);
  const float y = std::clamp(p.y, low, high);
  GameManager& game = *GameManager::instance;
  if (y == high) game.gameFinished = true;
  bar.setPosition({p.x, y, p.z});

  if (actualLevel) {
    if (actualLevel->skin) actualLevel->skin->material().setFloat(kHeight, y);
    for (engine::Ref<engine::ShapeRenderer>& r : actualLevel->allObstacle)
      if (r) r->material().setFloat(kHeight, y);
  }
  if (game.gameOn) CheckGameCondition();
}

void LevelManager::CheckGameCondition() {
  GameManager& game = *GameManager::instance;
  if (!game.gameOn) return;
  const float y = centralBar->node().position().y;
  if (y < yOf(playerScript->filet)) game.GameLose();
  if (y > yOf(iaScript->filet)) game.GameWin();
}
