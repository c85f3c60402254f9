#include "game/GameContent.h"

#include "arena/Level.h"
#include "arena/LevelManager.h"
#include "arena/Multiplicator.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/loader/EngineComponents.h"
#include "engine/render/GradientLibrary.h"
#include "engine/render/MaterialLibrary.h"
#include "game/FlagCatalog.h"
#include "game/GameManager.h"
#include "game/PrefAndConst.h"
#include "monetisation/KelpraManager.h"
#include "shooters/Ball.h"
#include "shooters/Player.h"
#include "ui/CameraManager.h"
#include "ui/MenuManager.h"
#include "ui/MusicToggle.h"
#include "ui/SoundManager.h"
#include "ui/WinContinueButton.h"

namespace {

void registerGameComponents(engine::ComponentRegistry& types) {
  types.registerType<GameManager>("GameManager");
  types.registerType<WinContinueButton>("WinContinueButton");
  types.registerType<MusicToggle>("MusicToggle");
  types.registerType<PrefAndConst>("PrefAndConst");
  types.registerType<LevelManager>("LevelManager");
  types.registerType<Level>("Level");
  types.registerType<Multiplicator>("Multiplicator");
  types.registerType<Player>("Player");
  types.registerType<Ball>("Ball");
  types.registerType<CameraManager>("CameraManager");
  types.registerType<MenuManager>("MenuManager");
  types.registerType<SoundManager>("SoundManager");
  types.registerType<KelpraManager>("KelpraManager");
}

}  // namespace

GameContent::GameContent(const std::filesystem::path& dataRoot, const std::filesystem::path& flagFolder,
                         const std::filesystem::path& countryNames) {
  engine::registerEngineComponents(types_);
  registerGameComponents(types_);
  engine::declareEngineAssetKinds(assets_);
  assets_.declareKind<FlagCatalog>("flag set");

  sprites_.loadFolder((dataRoot / "sprites").string());
  sprites_.registerAll(assets_);
  engine::MaterialLibrary::load(dataRoot / "materials.json", assets_);
  engine::GradientLibrary::load(dataRoot / "gradients.json", assets_);
  assets_.add("countryFlags", FlagCatalog::load(flagFolder, countryNames));
  loader_ = std::make_unique<engine::SceneLoader>(types_, assets_, dataRoot);
}

GameContent::~GameContent() = default;

void GameContent::loadGameScene(engine::Scene& scene) { loader_->loadScene(scene, kGameScene); }

void GameContent::reloadGameScene(engine::Scene& scene) {
  engine::Node& root = scene.root();
  for (int i = 0; i < root.childCount(); ++i) scene.destroy(*root.child(i));
  scene.callAfterFrame([this, &scene] { loadGameScene(scene); });
}

void GameContent::validate() { loader_->validateScene(kGameScene); }
