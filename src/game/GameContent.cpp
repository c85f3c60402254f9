#include "game/GameContent.h"

#include "arena/Level.h"
#include "arena/LevelManager.h"
#include "arena/Multiplicator.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/data/DataFile.h"
#include "engine/data/LoadError.h"
#include "engine/loader/EngineComponents.h"
#include "engine/loader/SceneManager.h"
#include "engine/render/GradientLibrary.h"
#include "engine/render/MaterialLibrary.h"
#include "game/FlagCatalog.h"
#include "game/GameManager.h"
#include "game/PrefAndConst.h"
#include "monetisation/AdvertViews.h"
#include "monetisation/ConsentViews.h"
#include "monetisation/HouseAdvertAnimation.h"
#include "monetisation/KelpraManager.h"
#include "shooters/Ball.h"
#include "shooters/Player.h"
#include "tween/MagicUIElement.h"
#include "tween/MagicUiDemo.h"
#include "ui/BubbleRV.h"
#include "ui/CameraManager.h"
#include "ui/LoadingScreenManager.h"
#include "ui/CoinCounter.h"
#include "ui/MatchJuice.h"
#include "ui/MenuManager.h"
#include "ui/MiniGameManager.h"
#include "ui/MusicToggle.h"
#include "ui/PauseScreen.h"
#include "ui/SaveNotice.h"
#include "ui/SoundManager.h"
#include "ui/TutorialHand.h"

namespace {

void registerGameComponents(engine::ComponentRegistry& types) {
  types.registerType<GameManager>("GameManager");
  types.registerType<MusicToggle>("MusicToggle");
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
  types.registerType<SaveNotice>("SaveNotice");
  types.registerType<AdvertViews>("AdvertViews");
  types.registerType<ConsentViews>("ConsentViews");
  types.registerType<HouseAdvertAnimation>("HouseAdvertAnimation");
  types.registerType<PauseScreen>("PauseScreen");
  types.registerType<MatchJuice>("MatchJuice");
  types.registerType<CoinCounter>("CoinCounter");
  types.registerType<TutorialHand>("TutorialHand");
}

// How many components of `type` the nodes of `j` (a node list) hold, children included. The file
// has passed the loader's own checks, so the shape is known.
int countComponents(const nlohmann::json& nodes, std::string_view type) {
  int count = 0;
  for (const nlohmann::json& node : nodes) {
    if (auto components = node.find("components"); components != node.end())
      for (const nlohmann::json& c : *components)
        if (c.value("type", "") == type) ++count;
    if (auto children = node.find("children"); children != node.end()) count += countComponents(*children, type);
  }
  return count;
}

}  // namespace

GameContent::GameContent(const std::filesystem::path& dataRoot, const std::filesystem::path& flagFolder,
                         const std::filesystem::path& countryNames)
    : dataRoot_(dataRoot) {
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

void GameContent::checkGameManager() {
  // Every part of the game reaches the others through the one game manager.
  const nlohmann::json scene = engine::DataFile::read(dataRoot_ / kGameScene, (dataRoot_ / kGameScene).string());
  const auto nodes = scene.find("nodes");
  const int managers = nodes != scene.end() && nodes->is_array() ? countComponents(*nodes, "GameManager") : 0;
  if (managers != 1)
    throw engine::LoadError((dataRoot_ / kGameScene).string() + ": needs exactly one GameManager component, has " +
                            std::to_string(managers));
}

namespace {
const std::vector<engine::SceneManager::Entry>& buildList() {
  static const std::vector<engine::SceneManager::Entry> scenes = {
      {"BootScene", "scenes/boot.json"}, {"GameScene", GameContent::kGameScene}, {"TweenDemo", "scenes/tween-demo.json"}};
  return scenes;
}
}  // namespace

void GameContent::openScene(engine::Scene& scene, int index) {
  checkGameManager();
  auto& scenes = scene.system<engine::SceneManager>();
  scenes.setBuildList(*loader_, buildList());
  scenes.loadSceneNow(index);
}

void GameContent::loadForeground(engine::Scene& scene) { loader_->loadScene(scene, kForegroundScene); }

void GameContent::reloadGameScene(engine::Scene& scene) { scene.system<engine::SceneManager>().loadScene("GameScene"); }

void GameContent::validate() {
  for (const auto& entry : buildList()) loader_->validateScene(entry.file);
  checkGameManager();
  loader_->validateScene(kForegroundScene);
}
