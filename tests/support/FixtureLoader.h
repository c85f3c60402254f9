#pragma once
// Loads scenes from tests/fixtures/data with the component types a test registers, and reports
// the line a broken one fails with.
#include <string>

#include "engine/core/Scene.h"
#include "engine/data/AssetRegistry.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/LoadError.h"
#include "engine/loader/SceneLoader.h"

namespace support {

struct FixtureLoader {
  std::string loadError(const std::string& file) {
    engine::Scene scene;
    try {
      loader.loadScene(scene, file);
    } catch (const engine::LoadError& e) {
      return e.what();
    }
    return "(loaded without error)";
  }

  engine::ComponentRegistry types;
  engine::AssetRegistry assets;
  engine::SceneLoader loader{types, assets, std::string(TUGSHOT_SOURCE_DIR) + "/tests/fixtures/data"};
};

}  // namespace support
