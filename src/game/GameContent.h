#pragma once
// Everything the game's data files can name: the engine's and the game's component types, the
// named materials and sprites under the data folder, and the country flags. Loads the game
// scene from it, or checks every data file without running anything.
#include <filesystem>
#include <memory>

#include "engine/AssetRegistry.h"
#include "engine/ComponentRegistry.h"
#include "engine/SceneLoader.h"

namespace engine {
class Scene;
}

class GameContent {
 public:
  struct Settings {
    std::filesystem::path dataRoot;
    std::filesystem::path flagFolder;      // empty: the system's flag pictures
    std::filesystem::path countryNames;    // empty: the system's country names
  };
  static constexpr const char* kGameScene = "scenes/game.json";

  // Reads the named assets; throws engine::LoadError or std::runtime_error naming the file.
  explicit GameContent(Settings settings);
  ~GameContent();

  // Adds the game scene's nodes to `scene` (its managers start up as they activate).
  void loadGameScene(engine::Scene& scene);
  // Checks the game scene and every template it names; throws on the first fault.
  void validate();

  engine::SceneLoader& loader() { return *loader_; }
  const engine::AssetRegistry& assets() const { return assets_; }

 private:
  engine::ComponentRegistry types_;
  engine::AssetRegistry assets_;
  std::unique_ptr<engine::SceneLoader> loader_;
};
