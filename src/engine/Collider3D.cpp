/*
 * Keeps a collider in the physics world's 3D list while it is enabled; the flag tells the
 * destructor whether an entry is still there to remove.
 */
#include "engine/Collider3D.h"

#include <algorithm>

#include "engine/PhysicsWorld.h"
#include "engine/Scene.h"

namespace engine {

Collider3D::~Collider3D() {
  if (inWorld_) std::erase(scene().physics().colliders3D_, this);
}

void Collider3D::onEnable() {
  inWorld_ = true;
  scene().physics().colliders3D_.push_back(this);
}

void Collider3D::onDisable() {
  inWorld_ = false;
  std::erase(scene().physics().colliders3D_, this);
}

}  // namespace engine
