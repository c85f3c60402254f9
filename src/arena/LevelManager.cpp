/*
 * Runs the arena's side of a match. A restart replaces the level, centres the bar and resets both
 * shooters; from then on each push moves the bar, clamps it between the spawn points, passes its
 * height to the level's materials and tests it against the nets. Gate renewal reads the same bar
 * position to decide which lines a side owns. GameManager::instance must exist before a level is
 * created or the bar moves, since the level number, the tuning and the match flags come from it.
 */
#include "arena/LevelManager.h"

#include <algorithm>
#include <cmath>

#include "arena/Level.h"
#include "arena/Multiplicator.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ShapeRenderer.h"
#include "game/GameManager.h"
#include "game/PrefAndConst.h"
#include "shooters/Player.h"
#include "ui/MatchJuice.h"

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
  // The cast keeps the comparison signed; against an unsigned size, -1 would become a huge number
  // and be refused. With three layouts, -1 to 2 pass and 3 fails.
  f.check("forcedLevel", forcedLevel < static_cast<int>(allLevels.size()),
          "must be negative (the level number chooses) or an index into allLevels");
  // The bar starts at the origin and travels between the spawn points; for a match to start
  // undecided and be decidable, each net lies between its side's spawn point and the origin.
  const auto placed = [this] {
    return playerScript && iaScript && playerScript->spawnPoint && playerScript->filet && iaScript->spawnPoint &&
           iaScript->filet;
  };
  // An absent shooter passes here because its own check reports it. The position checks below
  // likewise pass until `placed` finds all four nodes.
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
  // GetNewMultiplicators refills a bag only once it is empty, so tiers left over here would carry
  // into the new match.
  playerScript->multiplicatorAvaible.clear();
  iaScript->multiplicatorAvaible.clear();
  CreateLevel();
  // Set directly rather than through MoveCentralBar, which would also signal a push and test for
  // the end of the match.
  centralBar->node().setPosition({0, 0, 0});
  playerScript->RestartForGame();
  iaScript->RestartForGame();
  if (winFx) winFx->setActive(false);
  if (freezeFx) freezeFx->setActive(false);
}

int LevelManager::TemplateIndexFor(int level) const {
  if (forcedLevel >= 0) return forcedLevel;
  const int count = static_cast<int>(allLevels.size());
  // Level numbers count from 1 and wrap around: with three layouts, levels 1 and 4 both give 0.
  // Adding count keeps the result from going negative, so level 0 gives (-1 + 3) % 3 = 2. The
  // count is the divisor, so allLevels must not be empty.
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

engine::Node* LevelManager::PlayEffect(const engine::TemplateRef& fx, engine::Vec3 at) {
  if (!fx) return nullptr;
  // Without a level there is no parent to give the pool, so a plain copy is made and is not kept
  // for reuse.
  if (!actualLevel) {
    engine::Node* made = fx.instantiate(scene());
    made->setPosition(at);
    return made;
  }
  // The manager's own node owns the shelf, so waiting copies outlast the level they played under.
  return effectPool.Play(fx, actualLevel->node(), at, node());
}

void LevelManager::MoveCentralBar(float value) {
  engine::Node& bar = centralBar->node();
  const engine::Vec3 p = bar.position() + engine::Vec3(0, value, 0);
  const float low = yOf(playerScript->spawnPoint);
  const float high = yOf(iaScript->spawnPoint);
  const float y = std::clamp(p.y, low, high);
  GameManager& game = *GameManager::instance;
  // Equality is reliable because clamp yields `high` itself once the bar reaches or passes it:
  // with high = 8, a bar at 7.9 pushed by 0.3 ends at exactly 8.
  if (y == high) game.gameFinished = true;
  bar.setPosition({p.x, y, p.z});

  if (actualLevel) {
    if (actualLevel->skin) actualLevel->skin->material().setFloat(kHeight, y);
    for (engine::Ref<engine::ShapeRenderer>& r : actualLevel->allObstacle)
      if (r) r->material().setFloat(kHeight, y);
  }
  // The feedback gets the requested push, not the shorter distance that clamping may have left.
  if (game.juiceScript) game.juiceScript->BarPushed(value);
  // Must follow setPosition, because the test reads the position back from the bar's node.
  if (game.gameOn) CheckGameCondition();
}

void LevelManager::CheckGameCondition() {
  GameManager& game = *GameManager::instance;
  if (!game.gameOn) return;
  const float y = centralBar->node().position().y;
  if (y < yOf(playerScript->filet)) game.GameLose();
  if (y > yOf(iaScript->filet)) game.GameWin();
}

void LevelManager::GetNewMultiplicators(Player& target) {
  if (!actualLevel) return;
  GameManager& game = *GameManager::instance;
  const std::vector<MultiplicatorPalier>& tiers = game.prefScript->mutiplicatorsData;
  const int topTier = static_cast<int>(tiers.size()) - 1;
  engine::Random& random = engine::Random::shared();
  std::vector<MultiplicatorLine>& lines = actualLevel->allLinesMultiplicator;
  std::vector<int>& bag = target.multiplicatorAvaible;
  const bool human = !target.isIA;

  // A line belongs to the side of the bar it lies on; a line at the bar's height to neither.
  const float bar = RoundHeight(centralBar->node().position().y);
  const float shooter = target.node().position().y;
  const auto onSide = [&](const MultiplicatorLine& line) {
    return (line.heigh > bar && shooter > bar) || (line.heigh < bar && shooter < bar);
  };

  // The whole side is hidden first, so a gate chosen below may be hidden and shown again within
  // one call; ActivateMultiplicator kills the shrink that this starts.
  for (const MultiplicatorLine& line : lines)
    if (onSide(line))
      for (const engine::Ref<Multiplicator>& gate : line.multiplicators) gate->DeactivateMultiplicator(false);

  std::vector<engine::Ref<Multiplicator>> placed;
  bool mysteryPlaced = false;
  bool skip = false;
  for (std::size_t c = 0; c < lines.size(); ++c) {
    if (lines[c].multiplicators.empty()) continue;
    // The random start: line 0 or line 1 first, so the pattern of lines differs between calls.
    if (c == 0) c = static_cast<std::size_t>(random.range(0, 2));
    if (c >= lines.size() || lines[c].multiplicators.empty()) continue;  // a layout the checks refuse
    const MultiplicatorLine& line = lines[c];
    if (!onSide(line)) continue;
    if (!skip) {
      Multiplicator& gate = *line.multiplicators[random.range(0, static_cast<int>(line.multiplicators.size()))];
      // The bag holds each tier's index as often as its weight, so weights 3 and 1 give 0, 0, 0,
      // 1. A draw removes its entry and the bag outlives the call, so one filling hands out the
      // tiers in exact proportion, though the massive multiplier may override the tier drawn.
      if (bag.empty())
        for (int i = 0; i <= topTier; ++i) bag.insert(bag.end(), human ? tiers[i].weightPlayer : tiers[i].weightIA, i);
      const int k = random.range(0, static_cast<int>(bag.size()));
      gate.SetValue(human && game.massivMultiplier ? topTier : bag[k]);
      bag.erase(bag.begin() + k);
      gate.ActivateMultiplicator();
      placed.emplace_back(&gate);
      // The cover goes on after ActivateMultiplicator, which would hide it. Each human gate has an
      // even chance until one is picked, and the picked gate then has an even chance of the top
      // tier.
      if (game.newLD && human && !mysteryPlaced && random.range(0, 2) == 0) {
        if (gate.mystery) gate.mystery->setActive(true);
        mysteryPlaced = true;
        if (random.range(0, 2) == 0) gate.SetValue(topTier);
      }
    }
    skip = !skip;
  }

  if (placed.empty()) return;
  target.multiplicatorOnSide = placed;
  // The comeback rule: a side squeezed to three gates or fewer gets one top-tier gate.
  if (human && placed.size() <= 3) placed[0]->SetValue(topTier);
}
