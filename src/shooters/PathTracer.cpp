/*
 * Predicts a shot without firing it. The constructor lists the level's gates by collider, Trace
 * walks the bouncing path into a list of points, and Power casts along each segment of that path
 * and multiplies the gates it meets. Walls and gates are searched in separate passes, each with
 * its own layer mask. Tracers sharing a Scratch also share its gate list and buffers, so building
 * a new one replaces the list for the others.
 */
#include "shooters/PathTracer.h"

#include <cstdint>

#include "arena/Level.h"
#include "arena/LevelManager.h"
#include "arena/Multiplicator.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/GameManager.h"
#include "game/PrefAndConst.h"
#include "shooters/Player.h"

// own_ is only bound as a reference here; it is constructed with the other members before the
// delegated constructor's body clears its gates.
PathTracer::PathTracer(const Player& shooter) : PathTracer(shooter, own_) {}

// The gates are listed once, as plain pointers, so a tracer belongs to the level that was current
// when it was built.
PathTracer::PathTracer(const Player& shooter, Scratch& scratch) : shooter_(shooter), scratch_(scratch) {
  scratch_.gates.clear();
  const LevelManager* levels = GameManager::instance->levelManager.get();
  const Level* level = levels ? levels->actualLevel.get() : nullptr;
  if (!level) return;
  for (const MultiplicatorLine& line : level->allLinesMultiplicator)
    for (const engine::Ref<Multiplicator>& gate : line.multiplicators)
      if (const Multiplicator* g = gate.get(); g && g->colid) scratch_.gates.emplace_back(g->colid.get(), g);
}

const Multiplicator* PathTracer::GateOf(const engine::Collider2D& collider) const {
  for (const auto& [c, gate] : scratch_.gates)
    if (c == &collider) return gate;
  // Not one of the level's gates (none is, before the first level).
  return collider.node().getComponent<Multiplicator>();
}

std::vector<engine::Vec3> PathTracer::Trajectory(engine::Vec3 dir) const {
  std::vector<engine::Vec3> points;
  Trace(dir, points);
  return points;
}

void PathTracer::Trace(engine::Vec3 dir, std::vector<engine::Vec3>& points) const {
  const PrefAndConst& pref = *GameManager::instance->prefScript;
  const auto walls = static_cast<std::uint32_t>(pref.wallLayer);
  const engine::PhysicsWorld& physics = shooter_.scene().system<engine::PhysicsWorld>();
  const engine::Vec3 start = shooter_.spawnPoint->position();
  points.assign(1, start);
  engine::Vec3 heading = dir;
  float remaining = kBudget;
  int steps = 0;
  while (remaining > 0) {
    const engine::Vec3 last = points.back();
    // Starting a little ahead keeps the ray from beginning on the surface just left. The step
    // scales with the length of `heading`.
    const engine::Vec3 origin = last + heading * kStartOffset;
    const auto hit = physics.raycast({origin.x, origin.y}, {heading.x, heading.y}, kRayLength, walls);
    engine::Vec3 next;
    if (hit) {
      // Held off the wall along its normal: a hit at (3, 5) with normal (-1, 0) gives the point
      // (2.9, 5).
      next = engine::Vec3(hit->point + hit->normal * kStandOff, 0);
      const engine::Vec2 reflected = glm::reflect(engine::Vec2(heading.x, heading.y), hit->normal);
      // Not renormalised: a straight run afterwards covers |heading| x remaining units.
      heading = pref.GoOnlyForward(shooter_, {reflected, 0});
    } else {
      // No wall within the ray's reach: one straight run spends what is left, even beyond that
      // reach. A heading of length 0.5 with 20 remaining covers 10 and leaves 10 for another pass.
      next = last + heading * remaining;
    }
    points.emplace_back(next.x, next.y, start.z);
    // Tested after the point is stored, so the path includes its end at the bar.
    if (hit && hit->node().compareTag("Central")) break;
    remaining -= glm::distance(points[points.size() - 2], points.back());
    if (++steps == kMaxSegments) {
      engine::Log::debug("PreviewTrajectory exit infinity loop");
      break;
    }
  }
}

// Segments run from point to point, without Trace's start offset, so no stretch of the path is
// skipped. Crossing gates of power 2 and 3, then the first again, gives 2 x 3 x 2 = 12 with `met`
// at 3.
int PathTracer::Power(engine::Vec3 dir) const {
  Trace(dir, scratch_.points);
  const std::vector<engine::Vec3>& points = scratch_.points;
  std::vector<engine::Collider2D*>& hits = scratch_.hits;
  const auto gates = static_cast<std::uint32_t>(GameManager::instance->prefScript->multiLayer);
  const engine::PhysicsWorld& physics = shooter_.scene().system<engine::PhysicsWorld>();
  int result = 1;
  int met = 0;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const engine::Vec3 p = points[i - 1];
    const engine::Vec3 v = points[i] - p;
    // A gate met by two segments counts twice; a hidden gate's trigger is off and is never met.
    // A product and a count: the order the gates are met in does not matter.
    physics.raycastColliders({p.x, p.y}, {v.x, v.y}, glm::length(v), gates, hits);
    for (const engine::Collider2D* hit : hits) {
      const Multiplicator* gate = GateOf(*hit);
      if (gate && gate->enabled()) {
        result *= gate->power;
        met += 1;
      }
    }
  }
  engine::Log::debug("Found ", met, " multi for a total power of ", result);
  return result;
}
