#pragma once
// Registers the physics components under their class names, so data files can name them.
namespace engine {

class ComponentRegistry;

void registerPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
