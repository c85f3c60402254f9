/*
 * Enters the collider in the list that the world's 3D ray cast walks, for as long as it is
 * enabled.
 */
#include "engine/physics/Collider3D.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider3D::~Collider3D() {
  // Destroyed while still enabled, it would otherwise leave a dangling entry.
  if (inWorld_) std::erase(scene().system<PhysicsWorld>().colliders3D_, this);
}

void Collider3D::onEnable() {
  inWorld_ = true;
  scene().system<PhysicsWorld>().colliders3D_.push_back(this);
}

void Collider3D::onDisable() {
  inWorld_ = false;
  std::erase(scene().system<PhysicsWorld>().colliders3D_, this);
}

}  // namespace engine
