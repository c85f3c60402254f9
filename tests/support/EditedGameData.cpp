/*
 * Builds a temporary data folder that links to the shipped assets but has its own game scene file,
 * so a test can break one value without touching the real data. The constructor writes the folder,
 * and loadError then runs a full load from it.
 */
#include "support/EditedGameData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "engine/core/MemoryStore.h"
#include "engine/core/Scene.h"
#include "game/GameContent.h"
#include "support/GameWorld.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace support {

EditedGameData::EditedGameData(const std::function<void(json&)>& edit, const std::string& rawScene) {
  fs::create_directories(dir_ / "scenes");
  const fs::path shipped = dataRoot();
  // Names that are not in the shipped data are skipped, not treated as an error.
  for (const char* name : {"materials.json", "gradients.json", "sprites", "templates", "texts", "typeScale.json", "sdk.json",
                           "scenes/boot.json", "scenes/tween-demo.json", "scenes/foreground.json"})
    if (fs::exists(shipped / name)) fs::create_symlink(shipped / name, dir_ / name);
  std::ofstream out(dir_ / GameContent::kGameScene);
  // Raw text is written unparsed and `edit` is not called, so it may even be invalid JSON.
  if (!rawScene.empty()) {
    out << rawScene;
    return;
  }
  std::ifstream in(shipped / GameContent::kGameScene);
  json scene = json::parse(in);
  edit(scene);
  out << scene.dump(1);
}

std::string EditedGameData::loadError(const fs::path& flags) const {
  engine::Scene scene;
  auto store = std::make_shared<engine::MemoryStore>();
  scene.setStore(store);
  try {
    GameContent content(root(), flags);
    content.loadGameScene(scene);
  } catch (const std::exception& e) {
    EXPECT_FALSE(store->hasKey("Monay")) << "a failed load wrote to the store";
    EXPECT_EQ(scene.root().childCount(), 0) << "a failed load left nodes behind";
    return e.what();
  }
  return "loaded";
}

json& EditedGameData::nodeAt(json& scene, std::initializer_list<const char*> names) {
  json* list = &scene["nodes"];
  json* found = nullptr;
  for (const char* name : names) {
    if (found) list = &found->at("children");
    found = nullptr;
    // The first name is looked up in the top-level list, later ones among the children of the last
    // match. If siblings share a name, the last one wins.
    for (json& n : *list)
      if (n["name"] == name) found = &n;
    if (!found) throw std::runtime_error(std::string("no node ") + name);
  }
  return *found;
}

}  // namespace support
