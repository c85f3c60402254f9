/*
 * Connects the names written in data files to C++ types: one function fills the component
 * registry, the other declares the asset kinds. The strings are part of the data format, so
 * changing one breaks the files that use it, even when the class keeps its name. The two functions
 * share no state and work on separate registries.
 */
#include "engine/loader/EngineComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/AudioClip.h"
#include "engine/core/ScreenCover.h"
#include "engine/data/AssetRegistry.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Camera.h"
#include "engine/render/Gradient.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel3D.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InertUI.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

namespace engine {

// An engine component missing from this list, and from the physics list called at its end, has no
// name in the registry for a data file to use. The order here only groups the types for the
// reader.
void registerEngineComponents(ComponentRegistry& registry) {
  // UI. A node's "rect" is the usual way to lay it out; RectTransform is registered too, so
  // references and messages name it.
  registry.registerType<RectTransform>("RectTransform");
  registry.registerType<Canvas>("Canvas");
  registry.registerType<ScreenCover>("ScreenCover");
  registry.registerType<EventSystem>("EventSystem");
  registry.registerType<Image>("Image");
  registry.registerType<Text>("Text");
  registry.registerType<Button>("Button");
  registry.registerType<InputField>("InputField");
  registry.registerType<ScrollView>("ScrollView");
  registry.registerType<RectMask>("RectMask");
  registry.registerType<InertUI>("InertUI");
  // World drawing and sound.
  registry.registerType<Camera>("Camera");
  registry.registerType<ShapeRenderer>("ShapeRenderer");
  registry.registerType<SpriteRenderer>("SpriteRenderer");
  registry.registerType<TrailRenderer>("TrailRenderer");
  registry.registerType<TextLabel3D>("TextLabel3D");
  registry.registerType<ParticleBurst>("ParticleBurst");
  registry.registerType<AudioSource>("AudioSource");
  // Physics types are listed beside their own code, so a new one belongs there and not here.
  registerPhysicsComponents(registry);
}

// Only declares which C++ type stands behind each kind; the assets themselves are added elsewhere,
// by name.
void declareEngineAssetKinds(AssetRegistry& assets) {
  assets.declareKind<Material>("material");
  assets.declareKind<Sprite>("sprite");
  assets.declareKind<Gradient>("gradient");
  assets.declareKind<AudioClip>("clip");
}

}  // namespace engine
