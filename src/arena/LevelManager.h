#pragma once
// The arena: both shooters, the central bar, the level layouts and the current level instance.
// It builds a fresh level at every restart, moves the bar under the balls' pushes and decides
// the match when the bar passes a net.
#include <vector>

#include "arena/EffectPool.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/TemplateRef.h"

namespace engine {
class Collider2D;
class Node;
}  // namespace engine

class Level;
class Player;

class LevelManager : public engine::Component {
 public:
  engine::Ref<Player> playerScript;  // the human, at the bottom
  engine::Ref<Player> iaScript;      // the AI, at the top
  // The bar's collider; its node (tagged "Central") is the bar's position, only its y changes.
  engine::Ref<engine::Collider2D> centralBar;
  engine::Ref<engine::Node> freezeFx;
  engine::Ref<engine::Node> winFx;
  std::vector<engine::TemplateRef> allLevels;  // used in turn by level number
  engine::Ref<Level> actualLevel;              // none before the first restart
  int forcedLevel = -1;                        // a template index for every level when >= 0
  // Played effects, kept for the next ones.
  EffectPool effectPool;

  void describe(engine::Fields& f) override;

  // Marks the top shooter as the AI and initialises both shooters.
  void Initialisation();
  // Empty tier bags, a new level, the bar at the origin, both shooters reset, effects hidden.
  void RestartForGame();
  void CreateLevel();
  // Destroys the current level at once, so its gates are gone before a new level looks for its own.
  void DestroyLevel();
  // Moves the bar `value` units up (down when negative), between the two spawn points.
  void MoveCentralBar(float value);
  // The win/lose test: strictly past the human's net loses, strictly past the AI's net wins.
  void CheckGameCondition();
  // Renews the shown gates of `target`'s side (the lines between its shooter and the bar): hides
  // them, then shows one gate on every other such line, lowest first, each with a tier drawn
  // from the side's weighted bag. The human's side gets the top tier under the massive
  // multiplier, at most one mystery gate with newLD, and the top tier on its first gate when
  // it has three gates or fewer.
  void GetNewMultiplicators(Player& target);

  // A copy of the effect `fx` at world position `at`, under the current level (gone with it), or
  // at the top of the scene before the first level. Null for none.
  engine::Node* PlayEffect(const engine::TemplateRef& fx, engine::Vec3 at);

  // The template index a level number uses.
  int TemplateIndexFor(int level) const;
  // A height as gate lines know it: y x 100 (computed in float), to the nearest integer with
  // exact halves to the even one, / 100. So 1.125 gives 1.12 and 1.135 (113.5 once multiplied
  // in float) gives 1.14.
  static float RoundHeight(float y);
};
