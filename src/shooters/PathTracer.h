#pragma once
// The AI's estimate of a shot: the bouncing path a ball fired from a shooter would take, and the
// product of the shown gates along it. A pure query over the physics world; it changes nothing
// and writes only debug lines. One tracer scores many aims (a turn's candidate search) with the
// same buffers, and knows the level's gates by their colliders.
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit2D.h"

namespace engine {
class Collider2D;
}  // namespace engine

class Multiplicator;
class Player;

class PathTracer {
 public:
  // The traced path: its length budget, the step off the last point before each ray, the reach
  // of each ray, the stand-off from a wall that was hit, and its longest run.
  static constexpr float kBudget = 20.0f;
  static constexpr float kStartOffset = 0.1f;
  static constexpr float kRayLength = 10.0f;
  static constexpr float kStandOff = 0.1f;
  static constexpr int kMaxSegments = 101;

  // Buffers a tracer works in, kept by its owner so that a turn's search allocates nothing.
  struct Scratch {
    std::vector<std::pair<const engine::Collider2D*, const Multiplicator*>> gates;  // the level's
    std::vector<engine::Vec3> points;
    std::vector<engine::Collider2D*> hits;
  };

  explicit PathTracer(const Player& shooter);
  PathTracer(const Player& shooter, Scratch& scratch);
  PathTracer(const PathTracer&) = delete;
  PathTracer& operator=(const PathTracer&) = delete;

  // From the shooter's spawn point, straight segments bouncing off walls like a ball (always
  // toward the opponent), ending at the central bar, after kBudget units, or after kMaxSegments
  // segments. Every point lies in the spawn point's plane.
  std::vector<engine::Vec3> Trajectory(engine::Vec3 dir) const;
  // The product of the powers of the shown gates that the path along `dir` crosses (1 for none);
  // a gate met by two segments counts twice.
  int Power(engine::Vec3 dir) const;

 private:
  void Trace(engine::Vec3 dir, std::vector<engine::Vec3>& points) const;
  const Multiplicator* GateOf(const engine::Collider2D& collider) const;

  const Player& shooter_;
  Scratch own_;
  Scratch& scratch_;  // own_ or the owner's
};
