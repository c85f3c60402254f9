/*
 * Stepping and contact dispatch have empty bodies, so neither has any effect.
 */
#include "engine/PhysicsWorld.h"

namespace engine {

void PhysicsWorld::step(float) {}
void PhysicsWorld::dispatchContacts() {}

}  // namespace engine
