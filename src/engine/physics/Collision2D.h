#pragma once
// What a component learns when its collider starts touching another: the other side, where they
// touch and the contact normal, pointing from the other collider toward this one. Valid for the
// duration of the notification only.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider2D.h"

namespace engine {

struct Collision2D {
  Collider2D* collider = nullptr;     // the other side
  Collider2D* ownCollider = nullptr;  // this side
  Vec2 point{0, 0};
  Vec2 normal{0, 0};

  Node& node() const { return collider->node(); }
  const std::string& tag() const { return collider->node().tag(); }
  Rigidbody2D* rigidbody() const { return collider->attachedRigidbody(); }
};

}  // namespace engine
