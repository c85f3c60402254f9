/*
 * Turns a freshly instantiated layout into the lists the match works with. The gates' rounded
 * heights give the lines, a physics query at each height collects that line's gates, and the
 * obstacles' enabled renderers are listed before the gates found are hidden. The checks in
 * describe guard what this relies on: two gate lines, and gates inside the searched strip.
 * LevelManager then reads the lists when it places gates and moves the bar.
 */
#include "arena/Level.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "arena/LevelManager.h"
#include "arena/Multiplicator.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ShapeRenderer.h"
#include "game/GameManager.h"
#include "game/PrefAndConst.h"

namespace {

std::vector<Multiplicator*> gatesUnder(const engine::Node& container, bool includeInactive) {
  std::vector<Multiplicator*> gates;
  container.getComponentsInChildren(gates, includeInactive);
  return gates;
}

}  // namespace

void Level::describe(engine::Fields& f) {
  f.ref("multiplicatorContainer", multiplicatorContainer);
  f.ref("obstacleContainer", obstacleContainer);
  f.ref("skin", skin);
  f.check("multiplicatorContainer", static_cast<bool>(multiplicatorContainer), "needs the node that holds the gates");
  f.check("obstacleContainer", static_cast<bool>(obstacleContainer), "needs the node that holds the obstacles");
  f.check("skin", static_cast<bool>(skin), "needs the layout's main renderer");
  // A missing container passes this check and the next, because its own check above reports it and
  // gateHeights would dereference it.
  f.check(
      "multiplicatorContainer",
      [this] { return !multiplicatorContainer || gateHeights(true).size() >= 2; },
      "needs at least two gate lines (gates at two different heights); the match places gates from line 1 on");
  // With a half width of 5, a gate at x = -5 passes and one at 5.2 fails. Outside the strip a gate
  // could be left out of its line and so never be hidden.
  f.check(
      "multiplicatorContainer",
      [this] {
        if (!multiplicatorContainer) return true;
        for (const Multiplicator* gate : gatesUnder(*multiplicatorContainer, true))
          if (std::abs(gate->node().position().x) > kLineHalfWidth) return false;
        return true;
      },
      "every gate must lie within 5 units of x = 0, where the line search looks");
}

std::vector<float> Level::gateHeights(bool includeInactive) const {
  std::vector<float> heights;
  for (const Multiplicator* gate : gatesUnder(*multiplicatorContainer, includeInactive))
    heights.push_back(LevelManager::RoundHeight(gate->node().position().y));
  // Heights that round alike are equal floats, so exact comparison merges them: 2.001 and 2.004
  // both give 2. The sort must come first, since unique drops only adjacent repeats.
  std::sort(heights.begin(), heights.end());
  heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
  return heights;
}

void Level::Initialisation() {
  Initialisation(static_cast<std::uint32_t>(GameManager::instance->prefScript->multiLayer));
}

void Level::Initialisation(std::uint32_t multiLayerMask) {
  // Lines first: a gate whose trigger is off is not found by the overlap query.
  allLinesMultiplicator.clear();
  const engine::PhysicsWorld& physics = scene().system<engine::PhysicsWorld>();
  for (float h : gateHeights(false)) {
    std::vector<engine::Ref<Multiplicator>> line;
    // The query covers the whole physics world, not just this level's nodes, so a previous level
    // must be gone by now. The strip reaches 0.05 above and below h, more than the 0.005 by which
    // rounding can shift a height.
    for (const engine::Ref<engine::Collider2D>& hit :
         physics.overlapBox({0, h}, {2 * kLineHalfWidth, kLineStripHeight}, 0, multiLayerMask))
      line.emplace_back(hit->node().getComponent<Multiplicator>());
    allLinesMultiplicator.emplace_back(std::move(line), h);
  }

  allObstacle.clear();
  std::vector<engine::ShapeRenderer*> renderers;
  obstacleContainer->getComponentsInChildren(renderers);
  for (engine::ShapeRenderer* r : renderers)
    if (r->enabled()) allObstacle.emplace_back(r);

  for (MultiplicatorLine& line : allLinesMultiplicator)
    for (engine::Ref<Multiplicator>& gate : line.multiplicators) {
      gate->DeactivateMultiplicator(true);
      gate->Initialisation();
    }
}
