/*
 * Builds the game scene and its foreground on a TestWorld, wired to an in-memory store and to
 * either the fake or the local publisher SDK. The setup callbacks run first, then the stores are
 * attached, the foreground loads, the SDK is registered and the game scene loads last. Tests then
 * find nodes by path and tap the centre of their rectangles. The destructor clears the
 * process-wide hooks that the constructor set.
 */
#include "support/GameWorld.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/GameContent.h"
#include "game/GameManager.h"
#include "game/PrefAndConst.h"
#include "monetisation/KelpraManager.h"
#include "ui/MenuManager.h"

namespace support {

std::string dataRoot() { return std::string(TUGSHOT_SOURCE_DIR) + "/data"; }

GameWorld::GameWorld(const StoreSetup& prepareStore, const SdkSetup& prepareSdk, std::uint64_t seed)
    : GameWorld(prepareStore, prepareSdk, seed, nullptr) {}

std::unique_ptr<GameWorld> GameWorld::withLocalSdk(const monetisation::LocalSdkSettings& settings,
                                                   const StoreSetup& prepareStore,
                                                   const std::filesystem::path& analyticsDir) {
  // The constructor is private, so make_unique can't call it. The seed is 1 here, and the fake SDK
  // gets no setup.
  return std::unique_ptr<GameWorld>(
      new GameWorld(prepareStore, {}, 1, std::make_shared<monetisation::LocalPublisherSdk>(settings, analyticsDir)));
}

GameWorld::GameWorld(const StoreSetup& prepareStore, const SdkSetup& prepareSdk, std::uint64_t seed,
                     std::shared_ptr<monetisation::LocalPublisherSdk> localSdk)
    : store_(std::make_shared<engine::MemoryStore>()),
      sdk_(std::make_shared<FakePublisherSdk>()),
      localSdk_(std::move(localSdk)),
      world_(TestWorld::Config{.sceneName = "GameScene", .frameTime = 1.0 / 60.0, .seed = seed,
                               .screenWidth = 1080, .screenHeight = 1920}) {
  // Calling an empty std::function throws, so an omitted callback is skipped.
  if (prepareStore) prepareStore(*store_);
  if (prepareSdk) prepareSdk(*sdk_);
  world_.scene().setStore(store_);
  world_.foreground().setStore(store_);
  // One content per process would do, but each world builds its own to stay independent.
  content_ = std::make_unique<GameContent>(dataRoot());
  content_->loadForeground(world_.foreground());
  if (localSdk_) {
    localSdk_->attach(world_.foreground());
    KelpraManager::setSdk(localSdk_);
  } else {
    KelpraManager::setSdk(sdk_);
  }
  content_->loadGameScene(world_.scene());
  // The lambda captures this, so it must be unregistered before the world is destroyed.
  KelpraManager::setSceneReloader([this] { content_->reloadGameScene(world_.scene()); });
}

GameWorld::~GameWorld() {
  // Runs while the members are still alive: the reloader uses content_ and world_, which go after
  // this body.
  KelpraManager::setSceneReloader(nullptr);
  if (localSdk_) localSdk_->detach();
  KelpraManager::setSdk(nullptr);
}

// Needs GameManager::instance to be set; menu() and pref() go through here too.
GameManager& GameWorld::game() { return *GameManager::instance; }
MenuManager& GameWorld::menu() { return *game().menuScript; }
PrefAndConst& GameWorld::pref() { return *game().prefScript; }

engine::Node& GameWorld::node(const std::string& path) {
  engine::Node* n = scene().find(path);
  if (!n) throw std::runtime_error("no node at " + path);
  return *n;
}

engine::Node& GameWorld::foregroundNode(const std::string& path) {
  engine::Node* n = foreground().find(path);
  if (!n) throw std::runtime_error("no foreground node at " + path);
  return *n;
}

void GameWorld::tapForeground(const std::string& path) { world_.tap(centreOf(foregroundNode(path))); }

engine::Vec2 GameWorld::screenCentre(const std::string& path) { return centreOf(node(path)); }

// Averages the four corners and converts the result to pixels: corners that add up to (400, 800)
// give (100, 200) at scale 1 and (50, 100) at scale 0.5.
engine::Vec2 GameWorld::centreOf(engine::Node& n) {
  auto* rect = n.getComponent<engine::RectTransform>();
  EXPECT_NE(rect, nullptr) << n.name() << " has no rect transform";
  // EXPECT_NE records the failure but carries on, so this return keeps the null pointer from being
  // used.
  if (!rect) return {0, 0};
  engine::Vec2 sum{0, 0};
  for (engine::Vec2 corner : rect->canvasCorners()) sum += corner;
  // Canvas units to pixels: the canvas scales to the screen (1 at the reference resolution).
  const engine::Node* root = &n;
  while (root->parent() && root->parent()->getComponent<engine::RectTransform>()) root = root->parent();
  // The climb ends at the topmost node of an unbroken chain of rect transforms. Without a canvas
  // there, the units count as pixels.
  const auto* canvas = root->getComponent<engine::Canvas>();
  const float scale = canvas ? canvas->scaleFor(world_.screenWidth(), world_.screenHeight()) : 1.0f;
  return sum / 4.0f * scale;
}

// The flag is static, so it would leak into later tests if the destructor didn't clear it, even
// after an early return from a failed ASSERT.
DebugKeysOn::DebugKeysOn() { GameManager::debugKeys = true; }
DebugKeysOn::~DebugKeysOn() { GameManager::debugKeys = false; }

void GameWorld::tapEmpty() { world_.tap({540, 1100}); }

}  // namespace support
