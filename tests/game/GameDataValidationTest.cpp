// The shipped game scene with one fault each: every load fails with one clear line naming the
// file, the node, the field and what was expected, and nothing reaches the store.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/core/MemoryStore.h"
#include "engine/core/Scene.h"
#include "game/FlagCatalog.h"
#include "game/GameContent.h"
#include "game/GameManager.h"
#include "support/EditedGameData.h"
#include "support/GameWorld.h"
#include "support/RunProgram.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using support::EditedGameData;

// The fields of the first component of `type` on the top-level node `name`.
json& fields(json& scene, const std::string& name, const std::string& type) {
  // Searches the top level only; nested nodes are reached with nodeAt. The result is a reference
  // into the scene, so assigning through it edits the document, and naming a field that is not
  // there adds it, which is how the unknown-field case is made.
  for (json& node : scene["nodes"])
    if (node["name"] == name)
      for (json& c : node["components"])
        if (c["type"] == type) return c["fields"];
  // Throws so that a renamed node or component breaks the test loudly instead of leaving the scene
  // without its fault.
  throw std::runtime_error("no " + type + " on " + name);
}

TEST(GameDataValidation, EachFaultFailsTheLoadWithItsLine) {
  // The message may be any part of the error line, so some cases give the full path and others
  // only the piece that matters.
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
      // Values whose bad range would crash, hang or exhaust memory once the game runs.
      {"physics step that never ends a frame",
       [](json& s) { fields(s, "PrefAndConst", "PrefAndConst")["defaulFixedDeltaTime"] = 1e-30; },
       "PrefAndConst.defaulFixedDeltaTime: must be from 0.001 to 0.1 seconds"},
      {"gate layer mask of every layer", [](json& s) { fields(s, "PrefAndConst", "PrefAndConst")["multiLayer"] = -1; },
       "PrefAndConst.multiLayer: must be a mask"},
      {"a billion-copy tier",
       [](json& s) { fields(s, "PrefAndConst", "PrefAndConst")["mutiplicatorsData"][0]["weightPlayer"] = 1000000000; },
       "PrefAndConst.mutiplicatorsData[0].weightPlayer: must be from 0 to 1000"},
      {"negative price", [](json& s) { fields(s, "PrefAndConst", "PrefAndConst")["priceBall"] = -1000000000; },
       "PrefAndConst.priceBall: must be from 0 to 1000000 coins"},
      {"node layer beyond 31", [](json& s) { s["nodes"][0]["layer"] = 40; }, "layer: must be a layer from 0 to 31"},
      {"tutorial hand removed", [](json& s) { fields(s, "MenuManager", "MenuManager").erase("tuto"); },
       "MenuManager.tuto: needs its screen element"},
      {"a label naming no text",
       [](json& s) {
         // Changes the key on the node's Text components only and leaves its other components as
         // they are.
         for (json& c : EditedGameData::nodeAt(s, {"Canvas", "MainMenu", "TapToStart"})["components"])
           if (c["type"] == "Text") c["fields"]["textKey"] = "tapToStrat";
       },
       "/Canvas/MainMenu/TapToStart: Text.textKey: no text of that key in the text tables"},
      {"no game manager",
       [](json& s) {
         json& node = EditedGameData::nodeAt(s, {"GameManager"});
         // The node itself stays and only its components go, so the load has to count components
         // rather than look for a node of that name.
         node["components"] = json::array();
       },
       "needs exactly one GameManager component, has 0"},
  };
  for (const Case& c : cases) {
    // Each case edits a fresh copy of the game data, so the faults do not add up.
    const std::string error = EditedGameData(c.edit).loadError();
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.what << ": one line, got: " << error;
  }
}

// A scene changed in memory (as the data fuzzer changes it) is refused with the line its file
// would give, and the shipped one loads from memory as from its file.
TEST(GameDataValidation, ASceneHeldInMemoryIsCheckedAsItsFile) {
  const fs::path root = support::dataRoot();
  std::ifstream in(root / GameContent::kGameScene);
  // Kept const as the starting point; each edit below works on a copy of it.
  const json shipped = json::parse(in);
  GameContent content(root);
  // From the file's name on: the folders differ.
  const auto fromFileName = [](const std::string& error) {
    // When the file name is missing, find returns npos and substr would throw; taking the smaller
    // of that and the size gives an empty string instead.
    return error.substr(std::min(error.find("scenes/game.json"), error.size()));
  };
  // The edits with a number for the component list and a bare string for a component break the
  // expected shape, not just a value, and must still end in an ordinary error.
  const std::function<void(json&)> edits[] = {
      [](json& s) { fields(s, "PrefAndConst", "PrefAndConst")["multiLayer"] = -1; },
      [](json& s) { fields(s, "MenuManager", "MenuManager").erase("tuto"); },
      [](json& s) { EditedGameData::nodeAt(s, {"GameManager"})["components"] = json::array(); },
      [](json& s) { s["nodes"][0]["components"][0]["type"] = "EventSystm"; },
      [](json& s) { s["nodes"][0]["components"] = 5; },
      [](json& s) { EditedGameData::nodeAt(s, {"GameManager"})["components"][0] = "GameManager"; },
  };
  for (const auto& edit : edits) {
    json scene = shipped;
    edit(scene);
    // Stays in place if nothing is thrown. It holds no file name, so it is cut to an empty string
    // and cannot match a file error that names the scene.
    std::string error = "validated";
    try {
      content.validateGameScene(content.parseGameScene(scene));
    } catch (const std::exception& e) {
      error = e.what();
    }
    const std::string fileError = EditedGameData(edit).loadError();
    // Needed because a fault missed both ways would leave "validated" and "loaded", which are both
    // cut to empty strings and would compare equal.
    ASSERT_NE(fileError, "loaded");
    EXPECT_EQ(fromFileName(error), fromFileName(fileError));
  }

  engine::Scene scene;
  scene.setStore(std::make_shared<engine::MemoryStore>());
  content.loadGameScene(scene, content.parseGameScene(shipped));
  // A first frame has to run as well, so the shipped scene is shown to start and not only to pass
  // its checks.
  scene.runFrame(1.0f / 60.0f);
  EXPECT_TRUE(GameManager::instance.get());
}

TEST(GameDataValidation, BrokenJsonIsNamedWithItsPlace) {
  const std::string error = EditedGameData(nullptr, "{\"nodes\": [ {\"name\": \"GameManager\",, } ] }").loadError();
  EXPECT_NE(error.find("scenes/game.json: line 1"), std::string::npos) << error;
}

TEST(GameDataValidation, TooFewFlagsFailTheLoad) {
  support::ScratchDir few;
  // Links to three of the shipped flags instead of copying them. A relative link target would be
  // resolved from the scratch folder, so this counts on the default folder being an absolute path.
  for (const char* name : {"fr.png", "de.png", "jp.png"}) fs::create_symlink(fs::path(FlagCatalog::kDefaultFolder) / name, few / name);
  // The edit does nothing, so the scene is the shipped one and only the flag folder passed here
  // can make the load fail.
  const std::string error = EditedGameData([](json&) {}).loadError(few.path());
  EXPECT_NE(error.find("PrefAndConst.flags: needs more than 250 flags"), std::string::npos) << error;
}

TEST(GameDataValidation, TheProgramChecksTheSdkSettingsWithTheSameBounds) {
  EditedGameData data([](json&) {});
  // Removed before writing, because opening a link for writing would change the file it points to.
  fs::remove(data.root() / "sdk.json");
  // Arrays nested 100000 deep are well-formed JSON, so only a limit on depth can refuse them. The
  // stream is a temporary and closes at the end of the statement, so the program started next
  // reads the complete file.
  std::ofstream(data.root() / "sdk.json") << std::string(100000, '[') << std::string(100000, ']');
  // Runs the built program itself, with its data folder given through the environment. The single
  // quotes keep paths with spaces whole in the shell.
  const auto [code, output] =
      support::runCommand("TUGSHOT_DATA='" + data.root().string() + "' '" + TUGSHOT_BINARY + "' --validate");
  EXPECT_NE(code, 0);
  EXPECT_NE(output.find("nested deeper than"), std::string::npos) << output;
}

TEST(GameDataValidation, TheProgramRefusesBrokenDataWithANonZeroExit) {
  // The same fault as the first case of the table, but here it has to come out of the program as a
  // failing exit code and a printed message.
  EditedGameData data([](json& s) { fields(s, "PrefAndConst", "PrefAndConst")["TimeAddedSpeed"] = 0; });
  const auto [code, output] =
      support::runCommand("TUGSHOT_DATA='" + data.root().string() + "' '" + TUGSHOT_BINARY + "' --validate");
  EXPECT_NE(code, 0);
  // The exit code alone could come from a crash or a missing program; the message shows that the
  // check itself refused the data.
  EXPECT_NE(output.find("TimeAddedSpeed: must not be 0"), std::string::npos) << output;
}

}  // namespace
