#pragma once
// The arena built by hand around the real level layouts: a level manager with two shooters, the
// central bar and the five level templates from data/, and a game manager and tuning constants
// kept inactive (so the match spine does not start) but published as the game's instance.
// The layer masks come from the game scene file.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "arena/Level.h"
#include "arena/LevelManager.h"
#include "arena/Multiplicator.h"
#include "engine/data/AssetRegistry.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/loader/EngineComponents.h"
#include "engine/loader/SceneLoader.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/MaterialLibrary.h"
#include "game/GameManager.h"
#include "game/PrefAndConst.h"
#include "shooters/Player.h"
#include "support/TestWorld.h"

namespace arena_test {

inline std::string sourceDir() { return TUGSHOT_SOURCE_DIR; }

// A designer value of PrefAndConst in the game scene file.
inline int prefValue(const std::string& name) {
  std::ifstream in(sourceDir() + "/data/scenes/game.json");
  const nlohmann::json scene = nlohmann::json::parse(in);
  for (const auto& node : scene["nodes"])
    for (const auto& c : node.value("components", nlohmann::json::array()))
      if (c["type"] == "PrefAndConst") return c["fields"][name].get<int>();
  throw std::runtime_error("no PrefAndConst." + name + " in the game scene");
}

// Engine components and the arena's own, for loading level files.
struct ArenaContent {
  engine::ComponentRegistry types;
  engine::AssetRegistry assets;
  std::unique_ptr<engine::SceneLoader> loader;

  explicit ArenaContent(const std::string& dataRoot = sourceDir() + "/data") {
    engine::registerEngineComponents(types);
    types.registerType<Level>("Level");
    types.registerType<Multiplicator>("Multiplicator");
    engine::declareEngineAssetKinds(assets);
    engine::MaterialLibrary::load(sourceDir() + "/data/materials.json", assets);
    loader = std::make_unique<engine::SceneLoader>(types, assets, dataRoot);
  }
};

inline constexpr int kLevelCount = 5;
inline std::string levelFile(int i) { return "templates/levels/level" + std::to_string(i + 1) + ".json"; }

struct ArenaRig {
  ArenaContent content;  // before the world: the scene's copies need their loader
  support::TestWorld world;
  GameManager* game = nullptr;
  PrefAndConst* pref = nullptr;
  LevelManager* levels = nullptr;
  Player* human = nullptr;
  Player* ai = nullptr;
  engine::Node* bar = nullptr;

  ArenaRig() {
    engine::Scene& s = world.scene();
    engine::Node* spine = s.createNode("Spine");
    spine->setActive(false);
    game = spine->addComponent<GameManager>();
    pref = spine->addComponent<PrefAndConst>();
    pref->wallLayer = prefValue("wallLayer");
    pref->multiLayer = prefValue("multiLayer");
    game->prefScript = pref;
    GameManager::instance = game;

    engine::Node* root = s.createNode("LevelManager");
    human = shooter(*root, "Player", -1);
    ai = shooter(*root, "IA", +1);
    bar = s.createNode("CentralBar", root);
    bar->setTag("Central");
    bar->setLayer(9);
    bar->addComponent<engine::BoxCollider2D>()->setSize({10, 0.36f});
    levels = root->addComponent<LevelManager>();
    levels->playerScript = human;
    levels->iaScript = ai;
    levels->centralBar = engine::Ref<engine::Collider2D>(bar->getComponent<engine::BoxCollider2D>());
    for (int i = 0; i < kLevelCount; ++i) levels->allLevels.push_back(content.loader->loadTemplate(levelFile(i)));
  }
  ~ArenaRig() { GameManager::instance.reset(); }

  // A shooter whose net sits at 7.5 and spawn point at 8.5 on its side of the origin.
  Player* shooter(engine::Node& parent, const std::string& name, float side) {
    engine::Node* n = world.scene().createNode(name, &parent);
    engine::Node* filet = world.scene().createNode("Filet", n);
    filet->setPosition({0, 7.5f * side, 0});
    engine::Node* spawn = world.scene().createNode("SpawnPoint", n);
    spawn->setPosition({0, 8.5f * side, 0});
    Player* p = n->addComponent<Player>();
    p->filet = filet;
    p->spawnPoint = spawn;
    return p;
  }
};

}  // namespace arena_test
