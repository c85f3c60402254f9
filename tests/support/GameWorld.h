#pragma once
// The real game scene in a test world: loaded headless from data/ with an in-memory store (which
// a test may fill first), the scriptable publisher SDK (or the real local one), recording haptics
// and a seeded random source, with the program's foreground over it (advert, consent and pause
// screens). Taps address UI nodes by path, so tests read like a player's actions.
// The game manager is a process-wide singleton: keep one GameWorld alive at a time.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/MemoryStore.h"
#include "monetisation/LocalPublisherSdk.h"
#include "support/FakePublisherSdk.h"
#include "support/TestWorld.h"

class GameContent;
class GameManager;
class MenuManager;
class PrefAndConst;

namespace support {

class GameWorld {
 public:
  using StoreSetup = std::function<void(engine::MemoryStore&)>;
  using SdkSetup = std::function<void(FakePublisherSdk&)>;

  // `prepareStore` fills the store and `prepareSdk` sets the SDK's answers before the scene loads.
  explicit GameWorld(const StoreSetup& prepareStore = {}, const SdkSetup& prepareSdk = {}, std::uint64_t seed = 1);
  // The same with the real local publisher services in place of the fake, showing their screens
  // in the foreground; analytics go to `analyticsDir` when one is given.
  static std::unique_ptr<GameWorld> withLocalSdk(const monetisation::LocalSdkSettings& settings,
                                                 const StoreSetup& prepareStore = {},
                                                 const std::filesystem::path& analyticsDir = {});
  ~GameWorld();

  TestWorld& world() { return world_; }
  engine::Scene& scene() { return world_.scene(); }
  engine::MemoryStore& store() { return *store_; }
  FakePublisherSdk& sdk() { return *sdk_; }
  // The local publisher services (withLocalSdk only).
  monetisation::LocalPublisherSdk& localSdk() { return *localSdk_; }
  engine::Scene& foreground() { return world_.foreground(); }
  GameManager& game();
  MenuManager& menu();
  PrefAndConst& pref();

  // The node at `path` (from the scene root); throws when there is none.
  engine::Node& node(const std::string& path);
  // The node at `path` in the foreground; throws when there is none.
  engine::Node& foregroundNode(const std::string& path);
  // The screen point (pixels, bottom-left origin) at the centre of a UI node.
  engine::Vec2 screenCentre(const std::string& path);
  void tapNode(const std::string& path) { world_.tap(screenCentre(path)); }
  void tapForeground(const std::string& path);
  // A tap where no UI element is (the middle of the arena, away from every widget).
  void tapEmpty();

 private:
  GameWorld(const StoreSetup& prepareStore, const SdkSetup& prepareSdk, std::uint64_t seed,
            std::shared_ptr<monetisation::LocalPublisherSdk> localSdk);
  engine::Vec2 centreOf(engine::Node& node);

  // Declared before the world, so the scene goes first and the content it came from after.
  std::shared_ptr<engine::MemoryStore> store_;
  std::shared_ptr<FakePublisherSdk> sdk_;
  std::shared_ptr<monetisation::LocalPublisherSdk> localSdk_;
  std::unique_ptr<GameContent> content_;
  TestWorld world_;
};

// The program's --debug for one test: the developer keys F and M act while it lives.
struct DebugKeysOn {
  DebugKeysOn();
  ~DebugKeysOn();
  DebugKeysOn(const DebugKeysOn&) = delete;
  DebugKeysOn& operator=(const DebugKeysOn&) = delete;
};


// The repository's data folder.
std::string dataRoot();

}  // namespace support
