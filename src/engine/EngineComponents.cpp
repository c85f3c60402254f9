/*
 * Ties text names to C++ types at start-up: component names go into a ComponentRegistry, and asset
 * kinds into an AssetRegistry. The two functions are independent of each other and keep no state
 * of their own; what they set up lives in the registry passed in.
 */
#include "engine/EngineComponents.h"

#include "engine/AssetRegistry.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/ComponentRegistry.h"
#include "engine/EventSystem.h"
#include "engine/Gradient.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Material.h"
#include "engine/ParticleBurst.h"
#include "engine/PhysicsComponents.h"
#include "engine/RectMask.h"
#include "engine/RectTransform.h"
#include "engine/ScrollView.h"
#include "engine/ShapeRenderer.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/TextLabel3D.h"
#include "engine/TrailRenderer.h"

namespace engine {

// The names are plain strings that the compiler does not compare with the types, so renaming a
// class leaves its registered name as it was, and a new component type needs its own line here.
void registerEngineComponents(ComponentRegistry& registry) {
  // UI. A node's "rect" is the usual way to lay it out; RectTransform is registered too, so
  // references and messages name it.
  registry.registerType<RectTransform>("RectTransform");
  registry.registerType<Canvas>("Canvas");
  registry.registerType<EventSystem>("EventSystem");
  registry.registerType<Image>("Image");
  registry.registerType<Text>("Text");
  registry.registerType<Button>("Button");
  registry.registerType<InputField>("InputField");
  registry.registerType<ScrollView>("ScrollView");
  registry.registerType<RectMask>("RectMask");
  // World drawing and sound.
  registry.registerType<Camera>("Camera");
  registry.registerType<ShapeRenderer>("ShapeRenderer");
  registry.registerType<SpriteRenderer>("SpriteRenderer");
  registry.registerType<TrailRenderer>("TrailRenderer");
  registry.registerType<TextLabel3D>("TextLabel3D");
  registry.registerType<ParticleBurst>("ParticleBurst");
  registry.registerType<AudioSource>("AudioSource");
  // Physics component types are registered by their own function, so new ones belong there.
  registerPhysicsComponents(registry);
}

// Kind names are short lower-case words that need not match the type, as with AudioClip, which is
// declared as "clip".
void declareEngineAssetKinds(AssetRegistry& assets) {
  assets.declareKind<Material>("material");
  assets.declareKind<Sprite>("sprite");
  assets.declareKind<Gradient>("gradient");
  assets.declareKind<AudioClip>("clip");
}

}  // namespace engine
