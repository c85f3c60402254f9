#pragma once
// Loads scene files into scenes and template files into TemplateRefs. File names are relative to
// the data folder given here, and messages show them joined to it ("data/scenes/game.json").
//
//   ComponentRegistry types;  types.registerType<Ball>("Ball");
//   AssetRegistry assets;     assets.add("BlueMat", blueMaterial);
//   SceneLoader loader(types, assets, "data");
//   loader.loadScene(scene, "scenes/game.json");            // throws LoadError
//   Node* ball = loader.loadTemplate("templates/ball.json").instantiate(parent);
//
// Loading is all or nothing: on failure the scene is as it was and no hook has run. Fields that
// the data leaves out keep their code defaults; requirements are the components' checks.
// The registries must outlive the loader, and the loader every instantiation from its templates.
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/data/ParsedFile.h"
#include "engine/data/TemplateRef.h"

namespace engine {

class AssetRegistry;
class ComponentRegistry;
class Node;
class Scene;
class SceneBuilder;

class SceneLoader {
 public:
  SceneLoader(const ComponentRegistry& components, const AssetRegistry& assets, std::filesystem::path dataRoot);
  ~SceneLoader();
  SceneLoader(const SceneLoader&) = delete;
  SceneLoader& operator=(const SceneLoader&) = delete;

  // Adds the file's nodes at the top of `scene` and returns them.
  std::vector<Node*> loadScene(Scene& scene, std::string_view file);
  // The same in two steps: reading and parsing the file touches no scene and may run on another
  // thread; building its nodes runs on the scene's thread.
  ParsedFile readScene(std::string_view file) const;
  std::vector<Node*> buildScene(Scene& scene, const ParsedFile& parsed);
  // Parses and validates a template once; later calls return the cached one.
  TemplateRef loadTemplate(std::string_view file);
  // Checks a scene file, and every template it names, without touching a live scene.
  void validateScene(std::string_view file);
  // The same two steps for a scene held in memory (tools that change a scene and check it):
  // `doc` parsed as the file of that name, and the parsed form checked.
  ParsedFile parseScene(const nlohmann::json& doc, std::string_view file) const;
  void validateScene(const ParsedFile& parsed);

 private:
  std::shared_ptr<SceneBuilder> builder_;
};

}  // namespace engine
