/*
 * Binds each concrete physics component type to a name in the registry; the two collider bases are
 * abstract, so they have no entry.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/BoxCollider3D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PlaneCollider3D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

void registerPhysicsComponents(ComponentRegistry& registry) {
  // Data files refer to these strings, so renaming a class must not change its string.
  registry.registerType<Rigidbody2D>("Rigidbody2D");
  registry.registerType<CircleCollider2D>("CircleCollider2D");
  registry.registerType<BoxCollider2D>("BoxCollider2D");
  registry.registerType<PolygonCollider2D>("PolygonCollider2D");
  registry.registerType<PlaneCollider3D>("PlaneCollider3D");
  registry.registerType<BoxCollider3D>("BoxCollider3D");
}

}  // namespace engine
