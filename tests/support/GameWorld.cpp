#include "support/GameWorld.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/GameContent.h"
#include "game/GameManager.h"
#include "game/PrefAndConst.h"
#include "monetisation/KelpraManager.h"
#include "ui/MenuManager.h"

namespace support {

std::string dataRoot() { return std::string(TUGSHOT_SOURCE_DIR) + "/data"; }

GameWorld::GameWorld(const StoreSetup& prepareStore, const SdkSetup& prepareSdk, std::uint64_t seed)
    : store_(std::make_shared<engine::MemoryStore>()),
      sdk_(std::make_shared<FakePublisherSdk>()),
      world_(TestWorld::Config{.sceneName = "GameScene", .frameTime = 1.0 / 60.0, .seed = seed,
                               .screenWidth = 1080, .screenHeight = 1920}) {
  if (prepareStore) prepareStore(*store_);
  if (prepareSdk) prepareSdk(*sdk_);
  world_.scene().setStore(store_);
  KelpraManager::setSdk(sdk_);
  // One content per process would do, but each world builds its own to stay independent.
  content_ = std::make_unique<GameContent>(dataRoot());
  content_->loadGameScene(world_.scene());
  KelpraManager::setSceneReloader([this] { content_->reloadGameScene(world_.scene()); });
}

GameWorld::~GameWorld() {
  KelpraManager::setSceneReloader(nullptr);
  KelpraManager::setSdk(nullptr);
}

GameManager& GameWorld::game() { return *GameManager::instance; }
MenuManager& GameWorld::menu() { return *game().menuScript; }
PrefAndConst& GameWorld::pref() { return *game().prefScript; }

engine::Node& GameWorld::node(const std::string& path) {
  engine::Node* n = scene().find(path);
  if (!n) throw std::runtime_error("no node at " + path);
  return *n;
}

engine::Vec2 GameWorld::screenCentre(const std::string& path) {
  auto* rect = node(path).getComponent<engine::RectTransform>();
  EXPECT_NE(rect, nullptr) << path << " has no rect transform";
  engine::Vec2 sum{0, 0};
  for (engine::Vec2 corner : rect->canvasCorners()) sum += corner;
  // The test screen is the reference resolution, so canvas units are pixels.
  return sum / 4.0f;
}

DebugKeysOn::DebugKeysOn() { GameManager::debugKeys = true; }
DebugKeysOn::~DebugKeysOn() { GameManager::debugKeys = false; }

void GameWorld::tapEmpty() { world_.tap({540, 1100}); }

}  // namespace support
