#pragma once
// The component on every level layout template: when instantiated it finds its gate lines (by
// height, lowest first) and its obstacles' renderers, and hides every gate until the match
// assigns some. It is also where a layout is checked at load: a layout needs at least two gate
// lines, with its gates within reach of the line search around x = 0.
#include <cstdint>
#include <vector>

#include "arena/MultiplicatorLine.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
class ShapeRenderer;
}  // namespace engine

class Level : public engine::Component {
 public:
  // Half the width of the strip in which the line search looks for gates around x = 0.
  static constexpr float kLineHalfWidth = 5.0f;
  static constexpr float kLineStripHeight = 0.1f;

  engine::Ref<engine::Node> multiplicatorContainer;
  std::vector<MultiplicatorLine> allLinesMultiplicator;
  engine::Ref<engine::Node> obstacleContainer;
  std::vector<engine::Ref<engine::ShapeRenderer>> allObstacle;
  engine::Ref<engine::ShapeRenderer> skin;

  void describe(engine::Fields& f) override;

  // Finds the gate lines with the game's gate layer mask, then collects the obstacles.
  void Initialisation();
  // The same with an explicit layer mask for the gates' trigger areas.
  void Initialisation(std::uint32_t multiLayerMask);
  void RestartForGame() {}

  // The distinct rounded heights of the gates under the container, lowest first (inactive
  // nodes included when asked: a template being checked is not active yet).
  std::vector<float> gateHeights(bool includeInactive) const;
};
