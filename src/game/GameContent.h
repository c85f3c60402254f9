#pragma once
// Everything the game's data files can name: the engine's and the game's component types, the
// named materials and sprites under the data folder, and the country flags. Loads the game
// scene from it, or checks every data file without running anything.
#include <filesystem>
#include <memory>

#include "engine/data/AssetRegistry.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/loader/SceneLoader.h"
#include "engine/render/SpriteStore.h"
#include "game/FlagCatalog.h"

namespace engine {
class Scene;
}

class GameContent {
 public:
  static constexpr const char* kGameScene = "scenes/game.json";
  // The build list: the boot scene (the loading screen) first, then the game scene, then the
  // tween sequencer's demonstration.
  static constexpr int kBootIndex = 0;
  static constexpr int kGameIndex = 1;
  static constexpr int kTweenDemoIndex = 2;
  // What is drawn over the game: the publisher services' screens and the pause screen.
  static constexpr const char* kForegroundScene = "scenes/foreground.json";

  // Reads the named assets under `dataRoot` and the country flags (the system's unless other
  // folders are given); throws engine::LoadError or std::runtime_error naming the file.
  explicit GameContent(const std::filesystem::path& dataRoot, const std::filesystem::path& flagFolder = FlagCatalog::kDefaultFolder,
                       const std::filesystem::path& countryNames = FlagCatalog::kDefaultCountryNames);
  ~GameContent();

  // Gives `scene` the build list (boot, game, tween demo) and replaces its nodes with those of
  // scene `index` (the game scene's managers start up as they activate).
  void openScene(engine::Scene& scene, int index);
  void loadGameScene(engine::Scene& scene) { openScene(scene, kGameIndex); }
  // Adds the foreground's nodes to `scene`.
  void loadForeground(engine::Scene& scene);
  // Replaces the game scene in `scene` at the end of this frame: its nodes go, fresh ones load.
  void reloadGameScene(engine::Scene& scene);
  // Checks every scene of the build list, every template they name and the foreground; throws on
  // the first fault.
  void validate();

  // The game scene held in memory (a tool changing it and checking each change): `doc` checked
  // as the game scene file is (exactly one GameManager, known types) and parsed; throws
  // engine::LoadError. The parsed form is then validated, or loaded into `scene` as
  // loadGameScene() would load the file.
  engine::ParsedFile parseGameScene(const nlohmann::json& doc);
  void validateGameScene(const engine::ParsedFile& parsed) { loader_->validateScene(parsed); }
  void loadGameScene(engine::Scene& scene, const engine::ParsedFile& parsed);

  engine::SceneLoader& loader() { return *loader_; }
  const engine::AssetRegistry& assets() const { return assets_; }

 private:
  // Throws unless the game scene (its file, or `doc` read from it) holds exactly one GameManager.
  void checkGameManager();
  void checkGameManager(const nlohmann::json& doc);

  std::filesystem::path dataRoot_;
  engine::ComponentRegistry types_;
  engine::SpriteStore sprites_;  // owns the textures the sprite assets point at
  engine::AssetRegistry assets_;
  std::unique_ptr<engine::SceneLoader> loader_;
};
