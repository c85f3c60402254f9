/*
 * Registers Rigidbody2D and the 2D and 3D colliders with a ComponentRegistry, each under a string
 * equal to its class name. The string is a separate argument, so renaming a class does not change
 * the registered name.
 */
#include "engine/PhysicsComponents.h"

#include "engine/BoxCollider2D.h"
#include "engine/BoxCollider3D.h"
#include "engine/CircleCollider2D.h"
#include "engine/ComponentRegistry.h"
#include "engine/PlaneCollider3D.h"
#include "engine/PolygonCollider2D.h"
#include "engine/Rigidbody2D.h"

namespace engine {

void registerPhysicsComponents(ComponentRegistry& registry) {
  registry.registerType<Rigidbody2D>("Rigidbody2D");
  registry.registerType<CircleCollider2D>("CircleCollider2D");
  registry.registerType<BoxCollider2D>("BoxCollider2D");
  registry.registerType<PolygonCollider2D>("PolygonCollider2D");
  registry.registerType<PlaneCollider3D>("PlaneCollider3D");
  registry.registerType<BoxCollider3D>("BoxCollider3D");
}

}  // namespace engine
