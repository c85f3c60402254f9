// The arena's designer values in the shipped game scene, each broken once: the load fails with
// a line naming the node, the field and the rule.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "game/FlagCatalog.h"
#include "game/GameContent.h"
#include "support/EditedGameData.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using support::EditedGameData;
// Returns a reference into the scene, so an assignment in a case's edit changes the scene itself
// and not a copy.
json& nodeAt(json& scene, std::initializer_list<const char*> names) { return EditedGameData::nodeAt(scene, names); }
json& firstFields(json& node) { return EditedGameData::firstFields(node); }
// The edited data is a temporary that is gone when this returns; only the error text outlives it.
std::string loadWith(const std::function<void(json&)>& edit) { return EditedGameData(edit).loadError(); }

// Each case makes its own edited data, so one fault can't hide or cause another. To cover a new
// rule, add a row with a label, an edit that breaks just that rule, and the text expected in the
// error.
TEST(ArenaData, EachFaultFailsTheLoadWithItsLine) {
  struct Case {
    const char* what;
    std::function<void(json&)> edit;
    const char* message;
  } cases[] = {
      {"no layouts", [](json& s) { firstFields(nodeAt(s, {"LevelManager"}))["allLevels"] = json::array(); },
       "/LevelManager: LevelManager.allLevels: needs at least one level layout"},
      {"forced past the end", [](json& s) { firstFields(nodeAt(s, {"LevelManager"}))["forcedLevel"] = 5; },
       "LevelManager.forcedLevel: must be negative (the level number chooses) or an index into allLevels"},
      {"untagged bar", [](json& s) { nodeAt(s, {"LevelManager", "CentralBar"})["tag"] = ""; },
       "LevelManager.centralBar: the central bar's node must be tagged \"Central\""},
      {"human's net behind its spawn point",
       [](json& s) { nodeAt(s, {"LevelManager", "Player", "Filet"})["position"] = {0, -9, 0}; },
       "LevelManager.playerScript: the human's net must lie between its spawn point (below) and the origin"},
      {"AI's net past the origin", [](json& s) { nodeAt(s, {"LevelManager", "IA", "Filet"})["position"] = {0, -1, 0}; },
       "LevelManager.iaScript: the AI's net must lie between the origin and its spawn point (above)"},
      {"camera pose without a view",
       [](json& s) { firstFields(nodeAt(s, {"CameraManager"}))["cameraDataInGame"]["startFov"] = 0; },
       "/CameraManager: CameraManager.cameraDataInGame.startFov: must be between 0 and 180 degrees"},
      {"no human tier weight",
       [](json& s) {
         // Every tier has to be zeroed, because a single weight above 0 satisfies the rule. The
         // loop takes tiers by reference; copies would leave the scene as it was.
         for (json& tier : firstFields(nodeAt(s, {"PrefAndConst"}))["mutiplicatorsData"]) tier["weightPlayer"] = 0;
       },
       "/PrefAndConst: PrefAndConst.mutiplicatorsData: needs a tier with weightPlayer above 0"},
      {"no AI tier weight",
       [](json& s) {
         // The AI's weights are checked apart from the human's: here weightPlayer stays as shipped
         // and the load must still fail.
         for (json& tier : firstFields(nodeAt(s, {"PrefAndConst"}))["mutiplicatorsData"]) tier["weightIA"] = 0;
       },
       "/PrefAndConst: PrefAndConst.mutiplicatorsData: needs a tier with weightIA above 0"},
  };
  for (const Case& c : cases) {
    const std::string error = loadWith(c.edit);
    // The message is matched as a part of the error, so a row may leave out the node's path and
    // begin at the component. A load without an error fails here too, as the text isn't found.
    // EXPECT lets the remaining cases run, and the label tells which one failed.
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
  }
}

}  // namespace
