#include "app/GameSession.h"

#include <SDL.h>

#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "app/AutoPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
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

std::filesystem::path savesFolder(const Options& options) {
  if (!options.dataDir.empty()) return options.dataDir;
  char* pref = SDL_GetPrefPath("tugshot", "tugshot");
  if (!pref) throw std::runtime_error(std::string("no folder for saves: ") + SDL_GetError() + " (use --data-dir)");
  std::filesystem::path folder(pref);
  SDL_free(pref);
  return folder;
}

}  // namespace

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
  GameContent(dataRoot).validate();
}

GameSession::GameSession(const Options& options) {
  const std::filesystem::path dataRoot = findDataRoot();
  const std::filesystem::path saves = savesFolder(options);
  if (options.seed) engine::Random::shared().seed(static_cast<std::uint32_t>(*options.seed));

  monetisation::LocalSdkSettings sdk = monetisation::LocalSdkSettings::load(dataRoot / "sdk.json");
  if (!options.cohort.empty()) sdk.cohort = options.cohort;
  KelpraManager::setSdk(std::make_shared<monetisation::LocalPublisherSdk>(sdk, saves));

  content_ = std::make_unique<GameContent>(dataRoot);
  scene_ = std::make_unique<engine::Scene>("GameScene");
  scene_->setStore(engine::SqliteStore::openInFolder(saves.string()));
  content_->loadGameScene(*scene_);
  // The debug cohort buttons restart the game scene with the stored cohort.
  KelpraManager::setSceneReloader([this] { content_->reloadGameScene(*scene_); });
  if (options.addCoins) GameManager::instance->ChangeMonay(static_cast<int>(*options.addCoins));
  if (options.autoplay)
    bot_ = scene_->createNode("AutoPlayer")
               ->addComponent<AutoPlayer>(static_cast<std::uint32_t>(options.seed.value_or(1)),
                                          BotSkill::named(options.autoplaySkill).value_or(BotSkill{}));
}

GameSession::~GameSession() {
  KelpraManager::setSceneReloader(nullptr);
  scene_.reset();
  KelpraManager::setSdk(nullptr);
}

const AutoPlayer* GameSession::bot() const { return bot_.get(); }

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
         << " ball levels bought, as " << bot->skill().name;
  return line.str();
}

}  // namespace app
