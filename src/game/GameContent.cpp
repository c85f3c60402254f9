/*
 * Sets up what scene files may refer to, then opens, checks and reloads the game's scenes. The
 * constructor fills the component and asset registries and builds the scene loader from them;
 * every later call goes through that loader or through the scene's own SceneManager, which gets
 * the build list before it loads by index. The game scene must also hold exactly one GameManager,
 * and each way of opening a scene by index tests this before touching the target scene. A game
 * scene already in memory takes the same path in two steps: parseGameScene(), then
 * loadGameScene().
 */
#include "game/GameContent.h"

#include "arena/Level.h"
#include "arena/LevelManager.h"
#include "arena/Multiplicator.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/data/DataFile.h"
#include "engine/data/TextTable.h"
#include "engine/data/TypeScale.h"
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
#include "ui/ConfettiLayer.h"
#include "ui/CentredRow.h"
#include "ui/LandscapeLayout.h"
#include "ui/LanguageToggle.h"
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

// The string is the "type" that components carry in the data, so renaming one means changing the
// files that use it. countComponents() looks for "GameManager" by the same string.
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
  types.registerType<LanguageToggle>("LanguageToggle");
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
  types.registerType<ConfettiLayer>("ConfettiLayer");
  types.registerType<LandscapeLayout>("LandscapeLayout");
  types.registerType<CentredRow>("CentredRow");
}

// How many components of `type` the nodes of `nodes` (a node list) hold, children included.
// Parts of the wrong shape are passed over: the loader names those faults.
int countComponents(const nlohmann::json& nodes, std::string_view type) {
  // Each level adds its own matches to those of its children: a node with one match whose child
  // holds another gives 2.
  int count = 0;
  for (const nlohmann::json& node : nodes) {
    if (!node.is_object()) continue;
    if (auto components = node.find("components"); components != node.end() && components->is_array())
      for (const nlohmann::json& c : *components)
        if (c.is_object() && c.value("type", "") == type) ++count;
    if (auto children = node.find("children"); children != node.end() && children->is_array())
      count += countComponents(*children, type);
  }
  return count;
}

}  // namespace

GameContent::GameContent(const std::filesystem::path& dataRoot, const std::filesystem::path& flagFolder,
                         const std::filesystem::path& countryNames)
    : dataRoot_(dataRoot) {
  engine::registerEngineComponents(types_);
  registerGameComponents(types_);
  // Asset kinds are declared before the assets are added under them, the flag set's included.
  engine::declareEngineAssetKinds(assets_);
  assets_.declareKind<FlagCatalog>("flag set");

  sprites_.loadFolder((dataRoot / "sprites").string());
  sprites_.registerAll(assets_);
  engine::MaterialLibrary::load(dataRoot / "materials.json", assets_);
  engine::GradientLibrary::load(dataRoot / "gradients.json", assets_);
  // The text table and the type scale are shared by the whole program, not owned by this object,
  // so a second GameContent loads into the same two.
  engine::TextTable::shared().load(dataRoot / "texts");
  engine::TypeScale::shared().load(dataRoot / "typeScale.json");
  assets_.add("countryFlags", FlagCatalog::load(flagFolder, countryNames));
  // Built last, once both registries are filled.
  loader_ = std::make_unique<engine::SceneLoader>(types_, assets_, dataRoot);
}

// Members go in reverse order of declaration: the loader first, then the assets, and only then the
// sprite store whose textures the assets point at.
GameContent::~GameContent() = default;

void GameContent::checkGameManager() {
  checkGameManager(engine::DataFile::read(dataRoot_ / kGameScene, (dataRoot_ / kGameScene).string()));
}

void GameContent::checkGameManager(const nlohmann::json& scene) {
  // Every part of the game reaches the others through the one game manager.
  const auto nodes = scene.is_object() ? scene.find("nodes") : scene.end();
  // A document that is no object, or has no node list, counts as zero managers and so fails the
  // test below with "has 0".
  const int managers = nodes != scene.end() && nodes->is_array() ? countComponents(*nodes, "GameManager") : 0;
  if (managers != 1)
    throw engine::LoadError((dataRoot_ / kGameScene).string() + ": needs exactly one GameManager component, has " +
                            std::to_string(managers));
}

namespace {
// The order is the index: kBootIndex, kGameIndex and kTweenDemoIndex must keep matching positions
// 0, 1 and 2. The names matter too, as reloadGameScene() asks for "GameScene".
const std::vector<engine::SceneManager::Entry>& buildList() {
  static const std::vector<engine::SceneManager::Entry> scenes = {
      {"BootScene", "scenes/boot.json"}, {"GameScene", GameContent::kGameScene}, {"TweenDemo", "scenes/tween-demo.json"}};
  return scenes;
}
}  // namespace

void GameContent::openScene(engine::Scene& scene, int index) {
  if (index == kGameIndex) {
    // Read once: the loader's checks, then the game manager's, then the nodes.
    const std::filesystem::path file = dataRoot_ / kGameScene;
    // Parsing and checking finish before loadGameScene() is entered, so a faulty file throws while
    // the scene still has its old nodes.
    loadGameScene(scene, parseGameScene(engine::DataFile::read(file, file.string())));
    return;
  }
  // The game scene is checked before anything starts; the boot scene goes on to load it, and
  // does so from what was read here instead of reading the file again.
  const std::filesystem::path file = dataRoot_ / kGameScene;
  // Read for the tween demo as well, so a broken game scene stops that from opening too.
  nlohmann::json game = engine::DataFile::read(file, file.string());
  checkGameManager(game);
  auto& scenes = scene.system<engine::SceneManager>();
  // The list has to be in place first, since both calls below name scenes by their index in it.
  scenes.setBuildList(*loader_, buildList());
  // The document is moved away here, so the manager check has to come before this line.
  if (index == kBootIndex) scenes.keepFileRead(kGameIndex, std::move(game));
  scenes.loadSceneNow(index);
}

engine::ParsedFile GameContent::parseGameScene(const nlohmann::json& doc) {
  // The loader's own checks first: countComponents relies on the shape they guarantee.
  engine::ParsedFile parsed = loader_->parseScene(doc, kGameScene);
  checkGameManager(doc);
  return parsed;
}

void GameContent::loadGameScene(engine::Scene& scene, const engine::ParsedFile& parsed) {
  auto& scenes = scene.system<engine::SceneManager>();
  scenes.setBuildList(*loader_, buildList());
  // The index still names the game scene, but its content comes from the parsed form.
  scenes.loadSceneNow(kGameIndex, parsed);
}

// Goes straight to the loader, as the foreground is not in the build list.
void GameContent::loadForeground(engine::Scene& scene) { loader_->loadScene(scene, kForegroundScene); }

// Looks the scene up by name, so openScene() or loadGameScene() must have given this scene its
// build list before.
void GameContent::reloadGameScene(engine::Scene& scene) { scene.system<engine::SceneManager>().loadScene("GameScene"); }

void GameContent::validate() {
  // A fault throws out of the loop, so the scenes after it stay unchecked until it is mended.
  for (const auto& entry : buildList()) loader_->validateScene(entry.file);
  // Counts managers in the game scene's file, read anew, after the loader has accepted its shape.
  checkGameManager();
  loader_->validateScene(kForegroundScene);
}
