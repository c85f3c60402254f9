#pragma once
// Gates placed by hand in the shooter test arena, for the AI's aiming tests: a trigger box on
// the arena's gate layer carrying a Multiplicator of the given power, shown (trigger on).
#include "arena/Multiplicator.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/PrefAndConst.h"
#include "shooters/ShooterRig.h"

namespace shooters_test {

inline Multiplicator& placeGate(ShooterRig& rig, engine::Vec2 at, int power, engine::Vec2 size = {1.6f, 0.4f}) {
  engine::Node* n = rig.scene().createNode("Gate");
  int layer = 0;
  while (!(rig.pref->multiLayer & (1 << layer))) ++layer;
  n->setLayer(layer);
  n->setPosition({at, 0});
  auto* box = n->addComponent<engine::BoxCollider2D>();
  box->setSize(size);
  box->setTrigger(true);
  auto* gate = n->addComponent<Multiplicator>();
  gate->colid = box;
  gate->power = power;
  return *gate;
}

}  // namespace shooters_test
