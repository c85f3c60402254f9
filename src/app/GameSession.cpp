#include "app/GameSession.h"

#include <SDL.h>

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "app/AutoPlayer.h"
#include "app/OverlayBot.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/loader/SceneManager.h"
#include "engine/store/SqliteStore.h"
#include "game/GameContent.h"
#include "game/GameManager.h"
#include "monetisation/KelpraManager.h"
#include "monetisation/LocalPublisherSdk.h"

namespace app {

namespace {

bool hasGameScene(const std::filesystem::path& root) {
  std::error_code ec;
  return std::filesystem::is_regular_file(root / GameContent::kGameScene, ec);
}

// For the crash-point test: TUGSHOT_KILL_AT_COMMIT=N kills the program, as a power cut or a
// crash would, at the N-th commit point of the run (1 just before the first commit writes,
// 2 just after it is kept, 3 before the second, and so on).
void stopAtCommitPointForTests(engine::SqliteStore& store) {
  const char* text = std::getenv("TUGSHOT_KILL_AT_COMMIT");
  if (!text || !*text) return;
  const long target = std::strtol(text, nullptr, 10);
  if (target <= 0) return;
  store.setCommitObserver([target, count = 0L](engine::SqliteStore::CommitPoint) mutable {
    if (++count == target) ::kill(::getpid(), SIGKILL);
  });
}

}  // namespace

std::filesystem::path GameSession::savesFolder(const Options& options) {
  if (!options.dataDir.empty()) return options.dataDir;
  char* pref = SDL_GetPrefPath("tugshot", "tugshot");
  if (!pref) throw std::runtime_error(std::string("no folder for saves: ") + SDL_GetError() + " (use --data-dir)");
  std::filesystem::path folder(pref);
  SDL_free(pref);
  return folder;
}

std::filesystem::path GameSession::findDataRoot() {
  std::vector<std::filesystem::path> candidates;
  if (const char* env = std::getenv("TUGSHOT_DATA"); env && *env) candidates.emplace_back(env);
  if (char* base = SDL_GetBasePath()) {
    const std::filesystem::path dir(base);
    SDL_free(base);
    candidates.push_back(dir / "data");
    candidates.push_back(dir / ".." / "share" / "tugshot" / "data");
  }
  candidates.emplace_back(TUGSHOT_SOURCE_DATA_DIR);
  for (const auto& c : candidates)
    if (hasGameScene(c)) return c;
  std::string tried;
  for (const auto& c : candidates) tried.append(" ").append(c.string());
  throw std::runtime_error("cannot find the game's data folder (set TUGSHOT_DATA); tried:" + tried);
}

void GameSession::validate(const std::filesystem::path& dataRoot) {
  monetisation::LocalSdkSettings::load(dataRoot / "sdk.json");
  GameContent(dataRoot).validate();
}

GameSession::GameSession(const Options& options) {
  const std::filesystem::path dataRoot = findDataRoot();
  const std::filesystem::path saves = savesFolder(options);
  if (options.seed) engine::Random::shared().seed(static_cast<std::uint32_t>(*options.seed));

  monetisation::LocalSdkSettings sdk = monetisation::LocalSdkSettings::load(dataRoot / "sdk.json");
  if (!options.cohort.empty()) sdk.cohort = options.cohort;
  if (options.noAds) sdk.adverts = false;
  if (options.gdpr) sdk.gdprApplicable = true;
  const auto seed = static_cast<std::uint32_t>(options.seed.value_or(1));
  sdk_ = std::make_shared<monetisation::LocalPublisherSdk>(sdk, saves, seed);
  KelpraManager::setSdk(sdk_);

  content_ = std::make_unique<GameContent>(dataRoot);
  scene_ = std::make_unique<engine::Scene>("tugshot");
  foreground_ = std::make_unique<engine::Scene>("Foreground");
  stage_ = std::make_unique<engine::Stage>(*scene_, *foreground_);
  std::unique_ptr<engine::SqliteStore> opened = engine::SqliteStore::openInFolder(saves.string());
  stopAtCommitPointForTests(*opened);
  const std::shared_ptr<engine::KeyValueStore> store = std::move(opened);
  scene_->setStore(store);
  foreground_->setStore(store);
  // The services' screens exist before the game asks for its first banner.
  content_->loadForeground(*foreground_);
  sdk_->attach(*foreground_);
  // The debug cohort buttons restart the game scene with the stored cohort.
  KelpraManager::setSceneReloader([this] { content_->reloadGameScene(*scene_); });
  if (options.headless) scene_->system<engine::SceneManager>().setWaitForLoads(true);
  // What the command line adds to the game scene, each time it loads (the coins only the first).
  scene_->system<engine::SceneManager>().setOnLoaded([this, options, seed](int index) {
    if (index != GameContent::kGameIndex) return;
    if (options.addCoins && !coinsAdded_) GameManager::instance->ChangeMonay(static_cast<int>(*options.addCoins));
    coinsAdded_ = true;
    if (options.autoplay) bot_ = scene_->createNode("AutoPlayer")->addComponent<AutoPlayer>(seed);
  });
  if (options.autoplay) overlayBot_ = foreground_->createNode("OverlayBot")->addComponent<OverlayBot>(seed);
  const int first = options.scene == "game"         ? GameContent::kGameIndex
                    : options.scene == "tween-demo" ? GameContent::kTweenDemoIndex
                                                    : GameContent::kBootIndex;
  content_->openScene(*scene_, first);
}

GameSession::~GameSession() {
  KelpraManager::setSceneReloader(nullptr);
  scene_.reset();
  sdk_->detach();
  foreground_.reset();
  KelpraManager::setSdk(nullptr);
}

std::string GameSession::summary() const {
  const GameManager* gm = GameManager::instance.get();
  if (!gm) return "no game manager";
  // A stream rather than string concatenation, which trips a false warning in the optimiser.
  std::ostringstream line;
  line << "level " << gm->level << ", coins " << gm->monay << ", ball level " << gm->ballLevel << ", rating "
       << gm->elo;
  if (const AutoPlayer* bot = bot_.get())
    line << "; autoplay: " << bot->matchesStarted() << " matches started, " << bot->matchesWon() << " won, "
         << bot->matchesLost() << " lost, " << bot->shots() << " shots, " << bot->upgradesBought()
         << " ball levels bought, " << bot->offersTaken() << " rewarded offers taken";
  const monetisation::LocalPublisherSdk::Counts& ads = sdk_->counts();
  line << "; adverts: " << ads.rewardedShown << " rewarded shown, " << ads.rewardedEarned << " earned, "
       << ads.interstitialsShown << " interstitials shown, " << ads.interstitialsSkipped << " skipped";
  return line.str();
}

}  // namespace app
