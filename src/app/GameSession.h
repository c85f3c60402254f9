#pragma once
// One run of the game as the program starts it: finds the data folder, opens the player's store
// in the saves folder, sets up the publisher services, loads the game scene and the foreground
// over it (advert and consent screens, the pause screen) and, with --autoplay, adds the bot.
// Owns all of it, in the order that lets the scenes go first.
#include <filesystem>
#include <memory>
#include <string>

#include "app/Options.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Stage.h"
#include "engine/render/SceneRenderer.h"

class AutoPlayer;
class GameContent;
class OverlayBot;
namespace monetisation {
class LocalPublisherSdk;
}

namespace app {

class ReplayFile;
class ReplayRecorder;
class ReplayingSdk;

class GameSession {
 public:
  // Throws std::runtime_error (or engine::LoadError) with a message naming what is wrong.
  explicit GameSession(const Options& options);
  ~GameSession();

  engine::Scene& scene() { return *scene_; }
  engine::Stage& stage() { return *stage_; }
  engine::SceneRenderer& renderer() { return renderer_; }
  // The bot, with --autoplay; none otherwise.
  const AutoPlayer* bot() const;
  // A line describing the player's state (and, with the bot, the matches it played), printed at
  // the end of a headless run.
  std::string summary() const;

  // The game's data folder: $TUGSHOT_DATA, next to the program, installed, or the source tree.
  static std::filesystem::path findDataRoot();
  // Checks every data file; throws on the first fault.
  static void validate(const std::filesystem::path& dataRoot);
  // Where the saves go: --data-dir, or the user's data folder.
  static std::filesystem::path savesFolder(const Options& options);

  // Replays. A window run records itself to this file in the saves folder unless told otherwise.
  static constexpr const char* kLastRunFile = "last-run.replay";
  static constexpr const char* kVersion = TUGSHOT_VERSION;
  // Runs one frame, recording it when this run is recorded.
  void runFrame(float realSeconds);
  ReplayRecorder* recorder() { return recorder_.get(); }
  // With --replay: the replay this session was set up from and the services that play it.
  const ReplayFile* replay() const { return replay_.get(); }
  ReplayingSdk* replayingSdk() { return replayingSdk_; }

 private:
  // Declared first, so that they outlive the scene and the services that use them.
  std::unique_ptr<ReplayFile> replay_;
  std::unique_ptr<ReplayRecorder> recorder_;
  ReplayingSdk* replayingSdk_ = nullptr;
  std::unique_ptr<GameContent> content_;
  engine::SceneRenderer renderer_;
  std::shared_ptr<monetisation::LocalPublisherSdk> localSdk_;  // none in a replay
  std::unique_ptr<engine::Scene> scene_;
  std::unique_ptr<engine::Scene> foreground_;
  std::unique_ptr<engine::Stage> stage_;
  engine::Ref<AutoPlayer> bot_;
  bool coinsAdded_ = false;
  engine::Ref<OverlayBot> overlayBot_;
};

}  // namespace app
