#include "game/GameContent.h"

#include "arena/Level.h"
#include "arena/LevelManager.h"
#include "arena/Multiplicator.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/loader/EngineComponents.h"
#include "engine/loader/SceneManager.h"
#include "engine/render/GradientLibrary.h"
#include "engine/render/MaterialLibrary.h"
#include "game/FlagCatalog.h"
#include "game/GameManager.h"
#include "game/PrefAndConst.h"
#include "monetisation/KelpraManager.h"
#include "shooters/Ball.h"
#include "shooters/Player.h"
#include "tween/MagicUIElement.h"
#include "tween/MagicUiDemo.h"
#include "ui/BubbleRV.h"
#include "ui/CameraManager.h"
#include "ui/LoadingScreenManager.h"
#include "ui/MenuManager.h"
#include "ui/MiniGameManager.h"
#include "ui/SoundManager.h"

namespace {

void registerGameComponents(engine::ComponentRegistry& types) {
  types.registerType<GameManager>("GameManager");
  types.registerType<PrefAndConst>("PrefAndConst");
  types.registerType<LevelManager>("LevelManager");
  types.registerType<Level>("Level");
  types.registerType<Multiplicator>("Multiplicator");
  types.registerType<Player>("Player");
  types.registerType<Ball>("Ball");
  types.registerType<CameraManager>("CameraManager");
  types.registerType<MenuManager>("MenuManager");
  types.registerType<MiniGameManager>("MiniGameManager");
  types.registerType<BubbleRV>("BubbleRV");
  types.registerType<SoundManager>("SoundManager");
  types.registerType<KelpraManager>("KelpraManager");
  types.registerType<MagicUIElement>("MagicUIElement");
  types.registerType<MagicUiDemo>("MagicUiDemo");
  types.registerType<LoadingScreenManager>("LoadingScreenManager");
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

namespace {
const std::vector<engine::SceneManager::Entry>& buildList() {
  static const std::vector<engine::SceneManager::Entry> scenes = {
      {"BootScene", "scenes/boot.json"}, {"GameScene", GameContent::kGameScene}, {"TweenDemo", "scenes/tween-demo.json"}};
  return scenes;
}
}  // namespace

void GameContent::openScene(engine::Scene& scene, int index) {
  auto& scenes = scene.system<engine::SceneManager>();
  scenes.setBuildList(*loader_, buildList());
  scenes.loadSceneNow(index);
}

void GameContent::reloadGameScene(engine::Scene& scene) { scene.system<engine::SceneManager>().loadScene("GameScene"); }

void GameContent::validate() {
  for (const auto& entry : buildList()) loader_->validateScene(entry.file);
}
