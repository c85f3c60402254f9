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

PathTracer::PathTracer(const Player& shooter) : shooter_(shooter) {
  const LevelManager* levels = GameManager::instance->levelManager.get();
  const Level* level = levels ? levels->actualLevel.get() : nullptr;
  if (!level) return;
  for (const MultiplicatorLine& line : level->allLinesMultiplicator)
    for (const engine::Ref<Multiplicator>& gate : line.multiplicators)
      if (gate && gate->colid) gates_.emplace_back(gate->colid.get(), gate.get());
}

const Multiplicator* PathTracer::GateOf(const engine::RaycastHit2D& hit) const {
  const engine::Collider2D* collider = hit.collider.get();
  for (const auto& [c, gate] : gates_)
    if (c == collider) return gate;
  // Not one of the level's gates (none is, before the first level).
  return hit.node().getComponent<Multiplicator>();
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
    const engine::Vec3 origin = last + heading * kStartOffset;
    const auto hit = physics.raycast({origin.x, origin.y}, {heading.x, heading.y}, kRayLength, walls);
    engine::Vec3 next;
    if (hit) {
      next = engine::Vec3(hit->point + hit->normal * kStandOff, 0);
      const engine::Vec2 reflected = glm::reflect(engine::Vec2(heading.x, heading.y), hit->normal);
      // Not renormalised: a straight run afterwards covers |heading| x remaining units.
      heading = pref.GoOnlyForward(shooter_, {reflected, 0});
    } else {
      next = last + heading * remaining;
    }
    points.emplace_back(next.x, next.y, start.z);
    if (hit && hit->node().compareTag("Central")) break;
    remaining -= glm::distance(points[points.size() - 2], points.back());
    if (++steps == kMaxSegments) {
      engine::Log::debug("PreviewTrajectory exit infinity loop");
      break;
    }
  }
}

int PathTracer::Power(engine::Vec3 dir) const {
  Trace(dir, points_);
  const std::vector<engine::Vec3>& points = points_;
  const auto gates = static_cast<std::uint32_t>(GameManager::instance->prefScript->multiLayer);
  const engine::PhysicsWorld& physics = shooter_.scene().system<engine::PhysicsWorld>();
  int result = 1;
  int met = 0;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const engine::Vec3 p = points[i - 1];
    const engine::Vec3 v = points[i] - p;
    // A gate met by two segments counts twice; a hidden gate's trigger is off and is never met.
    physics.raycastAll({p.x, p.y}, {v.x, v.y}, glm::length(v), gates, hits_);
    for (const engine::RaycastHit2D& hit : hits_) {
      const Multiplicator* gate = GateOf(hit);
      if (gate && gate->enabled()) {
        result *= gate->power;
        met += 1;
      }
    }
  }
  engine::Log::debug("Found ", met, " multi for a total power of ", result);
  return result;
}
