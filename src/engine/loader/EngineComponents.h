#pragma once
// Registers every engine component a data file may name, under its class name, and the asset
// kinds those components take by name. The game adds its own types to the same registries.
namespace engine {

class AssetRegistry;
class ComponentRegistry;

void registerEngineComponents(ComponentRegistry& registry);
// Kinds "material" (Material), "sprite" (Sprite), "gradient" (Gradient), "clip" (AudioClip).
void declareEngineAssetKinds(AssetRegistry& assets);

}  // namespace engine
