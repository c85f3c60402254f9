/*
 * Puts together one run of the game from the options, in one of two ways. A replay supplies its
 * own store, seed, start scene and services; otherwise the player's saves are opened and the
 * services may be wrapped so that the run is recorded. Both ways end with a store and with
 * services handed to KelpraManager, and from there the content, the two scenes and the stage are
 * built alike. Seeding and services come before any scene loads, and the destructor takes things
 * apart in a set order.
 */
#include "app/GameSession.h"

#include <SDL.h>

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <sstream>
#include <stdexcept>

#include "app/AutoPlayer.h"
#include "app/BotSkill.h"
#include "app/OverlayBot.h"
#include "app/DataFingerprint.h"
#include "app/RecordingSdk.h"
#include "app/ReplayFile.h"
#include "app/ReplayRecorder.h"
#include "app/ReplayingSdk.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryStore.h"
#include "engine/core/Random.h"
#include "engine/loader/SceneManager.h"
#include "engine/store/SqliteStore.h"
#include "game/GameContent.h"
#include "game/GameManager.h"
#include "monetisation/KelpraManager.h"
#include "monetisation/LocalPublisherSdk.h"

namespace app {

namespace {

// The error code overload makes a folder that is missing or cannot be read count as "no" instead
// of throwing, so the search goes on to the next candidate.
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
  // Text that is not a number reads as 0 and leaves the store without an observer.
  if (target <= 0) return;
  // The count lives in the callback itself and goes up at each commit point, so it has to be
  // installed before the store's first commit. SIGKILL cannot be caught: no destructor runs and
  // nothing buffered is written.
  store.setCommitObserver([target, count = 0L](engine::SqliteStore::CommitPoint) mutable {
    if (++count == target) ::kill(::getpid(), SIGKILL);
  });
}

}  // namespace

std::filesystem::path GameSession::savesFolder(const Options& options) {
  if (!options.dataDir.empty()) return options.dataDir;
  char* pref = SDL_GetPrefPath("tugshot", "tugshot");
  if (!pref) throw std::runtime_error(std::string("no folder for saves: ") + SDL_GetError() + " (use --data-dir)");
  // Copied into the path before the string SDL allocated is freed.
  std::filesystem::path folder(pref);
  SDL_free(pref);
  return folder;
}

// The first candidate holding the game scene wins. A TUGSHOT_DATA folder without it is passed over
// silently as long as a later candidate fits; only when none does are all of them listed in the
// error.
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
  // Loaded only for the error it may throw; the result is dropped.
  monetisation::LocalSdkSettings::load(dataRoot / "sdk.json");
  GameContent(dataRoot).validate();
}

GameSession::GameSession(const Options& options) {
  const std::filesystem::path dataRoot = findDataRoot();
  GameManager::debugKeys = options.debug;
  std::shared_ptr<engine::KeyValueStore> store;
  std::optional<std::uint64_t> addCoins = options.addCoins;
  // Falls back to 1, so the bots get the same seed in every run without --seed. It comes from the
  // options in a replay too.
  std::uint32_t botSeed = static_cast<std::uint32_t>(options.seed.value_or(1));
  std::string startScene = options.scene;
  if (!options.replay.empty()) {
    // Everything the run depended on comes from the replay; the player's saves stay untouched.
    replay_ = std::make_unique<ReplayFile>(ReplayFile::load(options.replay));
    if (replay_->version != kVersion)
      throw ReplayError(options.replay + ": recorded by tugshot " + replay_->version + ", this is " + kVersion +
                        "; it can only be replayed by that version");
    // Hashing reads every data file, so it comes after the cheap version check. Both are made
    // before the replay changes any shared state.
    if (const std::string hash = DataFingerprint::of(dataRoot); replay_->dataHash != hash)
      throw ReplayError(options.replay + ": recorded with other data files (fingerprint " + replay_->dataHash +
                        ", these are " + hash + " in " + dataRoot.string() + ")");
    auto memory = std::make_shared<engine::MemoryStore>();
    for (const auto& entry : replay_->store) {
      if (const int* i = std::get_if<int>(&entry.value)) memory->setInt(entry.key, *i);
      else memory->setString(entry.key, std::get<std::string>(entry.value));
    }
    store = std::move(memory);
    engine::Random::shared().seed(replay_->seed);
    addCoins = replay_->addCoins;
    startScene = replay_->scene;
    GameManager::debugKeys = replay_->debugKeys;
    // An empty name stands for the boot scene; recording writes it that way when the option says
    // "boot".
    if (!startScene.empty() && startScene != "game" && startScene != "tween-demo")
      throw ReplayError(options.replay + ": starts on a scene this tugshot does not have (\"" + startScene + "\")");
    auto sdk = std::make_shared<ReplayingSdk>(*replay_);
    // A plain pointer that owns nothing: the services themselves are handed to KelpraManager on
    // the next line.
    replayingSdk_ = sdk.get();
    KelpraManager::setSdk(std::move(sdk));
  } else {
    const std::filesystem::path saves = savesFolder(options);
    monetisation::LocalSdkSettings settings = monetisation::LocalSdkSettings::load(dataRoot / "sdk.json");
    // The command line goes over sdk.json, and only one way: it can switch adverts off and GDPR
    // on, not the reverse.
    if (!options.cohort.empty()) settings.cohort = options.cohort;
    if (options.noAds) settings.adverts = false;
    if (options.gdpr) settings.gdprApplicable = true;
    localSdk_ = std::make_shared<monetisation::LocalPublisherSdk>(settings, saves, botSeed);
    // The member keeps the local services reachable for attaching, detaching and counts, while
    // this pointer may be replaced by the recording wrapper below.
    std::shared_ptr<monetisation::PublisherSdk> sdk = localSdk_;
    std::unique_ptr<engine::SqliteStore> sqlite = engine::SqliteStore::openInFolder(saves.string());
    stopAtCommitPointForTests(*sqlite);
    // A path given with --record always wins. Without one, a headless run is not recorded and a
    // window run goes to the last-run file in the saves folder.
    const std::filesystem::path recordTo =
        !options.record.empty() ? std::filesystem::path(options.record) : options.headless ? "" : saves / kLastRunFile;
    // A recorded run needs a seed it can name.
    std::optional<std::uint64_t> seed = options.seed;
    if (!seed && !recordTo.empty()) seed = std::random_device{}();
    // Cut to 32 bits here and in the header alike, so a replay starts from the very same seed.
    // With neither a seed nor a recording, the shared generator is not seeded here.
    if (seed) engine::Random::shared().seed(static_cast<std::uint32_t>(*seed));
    if (!recordTo.empty()) {
      ReplayFile header;
      header.version = kVersion;
      header.dataHash = DataFingerprint::of(dataRoot);
      header.seed = static_cast<std::uint32_t>(*seed);
      header.cohort = settings.cohort;
      header.frameTime = static_cast<float>(options.frameTime);
      header.addCoins = options.addCoins;
      header.scene = options.scene == "boot" ? "" : options.scene;
      header.debugKeys = options.debug;
      // Taken before any scene loads, so the replay starts from what the player had and not from
      // what this run wrote.
      header.store = sqlite->entries();
      try {
        // The recorder is made before the services are moved into the wrapper: if its file cannot
        // be opened, they are still whole and the run can go on without recording.
        recorder_ = std::make_unique<ReplayRecorder>(recordTo, header);
        sdk = std::make_shared<RecordingSdk>(std::move(sdk), *recorder_);
      } catch (const std::runtime_error& e) {
        if (!options.record.empty()) throw;  // asked for: a clear error; the window's own: play on
        engine::Log::warning(e.what(), "; this run is not recorded");
      }
    }
    KelpraManager::setSdk(std::move(sdk));
    store = std::move(sqlite);
  }

  content_ = std::make_unique<GameContent>(dataRoot);
  scene_ = std::make_unique<engine::Scene>("tugshot");
  foreground_ = std::make_unique<engine::Scene>("Foreground");
  stage_ = std::make_unique<engine::Stage>(*scene_, *foreground_);
  // Both scenes share one store, so what one saves the other can read.
  scene_->setStore(store);
  foreground_->setStore(store);
  // The services' screens exist before the game asks for its first banner.
  content_->loadForeground(*foreground_);
  if (localSdk_) localSdk_->attach(*foreground_);
  // The debug cohort buttons restart the game scene with the stored cohort.
  KelpraManager::setSceneReloader([this] { content_->reloadGameScene(*scene_); });
  // Scenes load in the frame their load is polled, so a run repeats frame for frame (replays).
  scene_->system<engine::SceneManager>().setWaitForLoads(true);
  // What the command line adds to the game scene, each time it loads (the coins only the first).
  scene_->system<engine::SceneManager>().setOnLoaded([this, addCoins, autoplay = options.autoplay, botSeed,
                                                  skill = BotSkill::named(options.autoplaySkill).value_or(BotSkill{})](
                                                     int index) {
    // Called for other scenes as well, such as the boot scene, which have no use for coins or a
    // bot.
    if (index != GameContent::kGameIndex) return;
    if (addCoins && !coinsAdded_) GameManager::instance->ChangeMonay(static_cast<int>(*addCoins));
    // Set after the first load of the game scene whether or not coins were asked for; a cohort
    // restart would otherwise pay them again.
    coinsAdded_ = true;
    // Made anew at each load, and bot_ then points to the latest one.
    if (autoplay) bot_ = scene_->createNode("AutoPlayer")->addComponent<AutoPlayer>(botSeed, skill);
  });
  if (options.autoplay) overlayBot_ = foreground_->createNode("OverlayBot")->addComponent<OverlayBot>(botSeed);
  // Any other name, "boot" and the empty one included, starts at the boot scene.
  const int first = startScene == "game"         ? GameContent::kGameIndex
                    : startScene == "tween-demo" ? GameContent::kTweenDemoIndex
                                                 : GameContent::kBootIndex;
  // Comes last, as the load callback and the waiting mode must be in place before the first scene
  // loads.
  content_->openScene(*scene_, first);
}

// The reloader holds this session, so it goes first. The game scene is destroyed while the
// services still work, and the local services let go of the foreground while it still exists. The
// recorder is finished last, once the wrapper that refers to it has been released.
GameSession::~GameSession() {
  KelpraManager::setSceneReloader(nullptr);
  scene_.reset();
  if (localSdk_) localSdk_->detach();
  foreground_.reset();
  KelpraManager::setSdk(nullptr);
  if (recorder_) recorder_->finish();
}

// The pause state is read before the stage runs, since the frame itself may change it.
void GameSession::runFrame(float realSeconds) {
  if (recorder_) recorder_->beforeFrame(*scene_, stage_->paused(), realSeconds);
  stage_->runFrame(realSeconds);
  if (recorder_) recorder_->afterFrame(*scene_);
}

const AutoPlayer* GameSession::bot() const { return bot_.get(); }

// Without a game manager, as when the game scene has not loaded, there is no player state to tell.
// The bot and advert parts appear only in runs that have them.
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
         << " ball levels bought, " << bot->offersTaken() << " rewarded offers taken, as " << bot->skill().name;
  if (localSdk_) {
    const monetisation::LocalPublisherSdk::Counts& ads = localSdk_->counts();
    line << "; adverts: " << ads.rewardedShown << " rewarded shown, " << ads.rewardedEarned << " earned, "
         << ads.interstitialsShown << " interstitials shown, " << ads.interstitialsSkipped << " skipped";
  }
  return line.str();
}

}  // namespace app
