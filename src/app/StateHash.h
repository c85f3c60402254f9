#pragma once
// The game state a replay checks once per second of game time: every live ball's position and
// heading (hashed), the ball count, the bar's height, both shooters' ammunition, coins, level,
// rating and the time scale. Values are written exactly (floats by their shortest round-trip
// text), so any difference shows.
#include <optional>
#include <string>

#include "app/ReplayFile.h"
#include "engine/core/Scene.h"

namespace app {

class StateHash {
 public:
  static ReplayCheckpoint capture(engine::Scene& scene, int second);
  // The first field that differs, as "ball count 41 vs 40" (recorded value first), or none.
  static std::optional<std::string> difference(const ReplayCheckpoint& recorded, const ReplayCheckpoint& replayed);
};

}  // namespace app
