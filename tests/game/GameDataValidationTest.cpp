// The shipped game scene with one fault each: every load fails with one clear line naming the
// file, the node, the field and what was expected, and nothing reaches the store.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/LoadError.h"
#include "engine/MemoryStore.h"
#include "engine/Scene.h"
#include "game/FlagCatalog.h"
#include "game/GameContent.h"
#include "support/GameWorld.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A data folder holding the shipped assets and a game scene changed by `edit`.
struct BrokenData {
  fs::path root = fs::temp_directory_path() / ("tugshot-broken-" + std::to_string(::getpid()));

  explicit BrokenData(const std::function<void(json&)>& edit, const std::string& rawScene = "") {
    fs::remove_all(root);
    fs::create_directories(root / "scenes");
    const fs::path shipped = support::dataRoot();
    for (const char* name : {"materials.json", "gradients.json", "sprites", "templates"})
      if (fs::exists(shipped / name)) fs::create_symlink(shipped / name, root / name);
    std::ofstream out(root / GameContent::kGameScene);
    if (!rawScene.empty()) {
      out << rawScene;
      return;
    }
    std::ifstream in(shipped / GameContent::kGameScene);
    json scene = json::parse(in);
    edit(scene);
    out << scene.dump(1);
  }
  ~BrokenData() { fs::remove_all(root); }
};

// The fields of the first component of `type` on the top-level node `name`.
json& fields(json& scene, const std::string& name, const std::string& type) {
  for (json& node : scene["nodes"])
    if (node["name"] == name)
      for (json& c : node["components"])
        if (c["type"] == type) return c["fields"];
  throw std::runtime_error("no " + type + " on " + name);
}

std::string loadError(const fs::path& root, const fs::path& flags = FlagCatalog::kDefaultFolder) {
  engine::Scene scene;
  auto store = std::make_shared<engine::MemoryStore>();
  scene.setStore(store);
  try {
    GameContent content(root, flags);
    content.loadGameScene(scene);
  } catch (const std::exception& e) {
    EXPECT_FALSE(store->hasKey("Monay")) << "a failed load wrote to the store";
    EXPECT_EQ(scene.root().childCount(), 0) << "a failed load left nodes behind";
    return e.what();
  }
  return "loaded";
}

TEST(GameDataValidation, EachFaultFailsTheLoadWithItsLine) {
  struct Case {
    const char* what;
    std::function<void(json&)> edit;
    const char* message;
  } cases[] = {
      {"zero speed bonus time", [](json& s) { fields(s, "PrefAndConst", "PrefAndConst")["TimeAddedSpeed"] = 0; },
       "scenes/game.json: /PrefAndConst: PrefAndConst.TimeAddedSpeed: must not be 0"},
      {"zero AI ball interval", [](json& s) { fields(s, "PrefAndConst", "PrefAndConst")["addBallEveryLevelIA"] = 0; },
       "PrefAndConst.addBallEveryLevelIA: must not be 0"},
      {"no candidate directions", [](json& s) { fields(s, "PrefAndConst", "PrefAndConst")["directionCheckNumber"] = 0; },
       "PrefAndConst.directionCheckNumber: must be at least 1"},
      {"no gate tier", [](json& s) { fields(s, "PrefAndConst", "PrefAndConst")["mutiplicatorsData"] = json::array(); },
       "PrefAndConst.mutiplicatorsData: needs at least one tier"},
      {"no opponent names", [](json& s) { fields(s, "PrefAndConst", "PrefAndConst")["allPlayerNames"] = json::array(); },
       "PrefAndConst.allPlayerNames: must not be empty"},
      {"unknown tier material",
       [](json& s) { fields(s, "PrefAndConst", "PrefAndConst")["mutiplicatorsData"][0]["material"] = "Plaid"; },
       "PrefAndConst.mutiplicatorsData[0].material: no material named \"Plaid\""},
      {"wrong type", [](json& s) { fields(s, "GameManager", "GameManager")["middleGameTime"] = "soon"; },
       "/GameManager: GameManager.middleGameTime: expected a number, got \"soon\""},
      {"dangling reference", [](json& s) { fields(s, "MenuManager", "MenuManager")["mainMenu"] = "/Canvas/Nowhere"; },
       "/MenuManager: MenuManager.mainMenu"},
      {"unknown field", [](json& s) { fields(s, "GameManager", "GameManager")["speedOfLight"] = 1; },
       "GameManager.speedOfLight"},
      {"unknown component", [](json& s) { s["nodes"][0]["components"][0]["type"] = "EventSystm"; }, "EventSystm"},
  };
  for (const Case& c : cases) {
    BrokenData data(c.edit);
    const std::string error = loadError(data.root);
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.what << ": one line, got: " << error;
  }
}

TEST(GameDataValidation, BrokenJsonIsNamedWithItsPlace) {
  BrokenData data(nullptr, "{\"nodes\": [ {\"name\": \"GameManager\",, } ] }");
  const std::string error = loadError(data.root);
  EXPECT_NE(error.find("scenes/game.json: line 1"), std::string::npos) << error;
}

TEST(GameDataValidation, TooFewFlagsFailTheLoad) {
  const fs::path few = fs::temp_directory_path() / ("tugshot-flags-" + std::to_string(::getpid()));
  fs::remove_all(few);
  fs::create_directories(few);
  for (const char* code : {"fr", "de", "jp"})
    fs::create_symlink(fs::path(FlagCatalog::kDefaultFolder) / (std::string(code) + ".png"), few / (std::string(code) + ".png"));
  const std::string error = loadError(support::dataRoot(), few);
  EXPECT_NE(error.find("PrefAndConst.flags: needs more than 250 flags"), std::string::npos) << error;
  fs::remove_all(few);
}

TEST(GameDataValidation, TheProgramRefusesBrokenDataWithANonZeroExit) {
  BrokenData data([](json& s) { fields(s, "PrefAndConst", "PrefAndConst")["TimeAddedSpeed"] = 0; });
  const std::string command =
      "TUGSHOT_DATA='" + data.root.string() + "' '" + TUGSHOT_BINARY + "' --validate 2>&1";
  std::FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  const int status = pclose(pipe);
  EXPECT_NE(WEXITSTATUS(status), 0);
  EXPECT_NE(output.find("TimeAddedSpeed: must not be 0"), std::string::npos) << output;
}

}  // namespace
