#pragma once
// One run of the game as the program starts it: finds the data folder, opens the player's store
// in the saves folder, sets up the publisher services, loads the game scene and, with --autoplay,
// adds the bot. Owns all of it, in the order that lets the scene go first.
#include <filesystem>
#include <memory>
#include <string>

#include "app/Options.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/render/SceneRenderer.h"

class AutoPlayer;
class GameContent;

namespace app {

class GameSession {
 public:
  // Throws std::runtime_error (or engine::LoadError) with a message naming what is wrong.
  explicit GameSession(const Options& options);
  ~GameSession();

  engine::Scene& scene() { return *scene_; }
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

 private:
  std::unique_ptr<GameContent> content_;
  engine::SceneRenderer renderer_;
  std::unique_ptr<engine::Scene> scene_;
  engine::Ref<AutoPlayer> bot_;
};

}  // namespace app
