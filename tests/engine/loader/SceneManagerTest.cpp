// A scene's file read ahead (the game scene, checked at start-up) serves the next load of that
// scene, at once or in the background, as the file itself would; later loads read the file.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Scene.h"
#include "engine/data/DataFile.h"
#include "engine/data/LoadError.h"
#include "engine/loader/SceneLoaderFixtures.h"
#include "engine/loader/SceneManager.h"

using namespace fixtures;

TEST_F(LoaderTest, AFileReadAheadServesTheNextLoadOnly) {
  Scene scene;
  auto& scenes = scene.system<SceneManager>();
  scenes.setBuildList(loader, {{"Good", "scenes/good.json"}});
  const std::string file = dataRoot() + "/scenes/good.json";
  nlohmann::json doc = DataFile::read(file, file);
  doc["nodes"].push_back({{"name", "ReadAhead"}});
  EXPECT_THROW(scenes.keepFileRead(1, doc), std::out_of_range);

  scenes.keepFileRead(0, doc);
  scenes.loadSceneNow(0);
  EXPECT_NE(scene.find("/ReadAhead"), nullptr);
  scenes.loadSceneNow(0);
  EXPECT_EQ(scene.find("/ReadAhead"), nullptr) << "a later load reads the file";
  EXPECT_NE(scene.find("/World"), nullptr);

  // In the background, a fault in it is named as one of the file.
  doc["nodes"][0]["components"][0]["type"] = "Nowhere";
  scenes.keepFileRead(0, doc);
  scenes.setWaitForLoads(true);
  scenes.loadSceneAsync(0);
  try {
    scene.runFrame(1.0f / 60.0f);
    ADD_FAILURE() << "the broken read ahead loaded";
  } catch (const LoadError& e) {
    EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("unknown component type \"Nowhere\""), std::string::npos) << e.what();
  }
}
