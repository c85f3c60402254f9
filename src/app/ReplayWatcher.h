#pragma once
// --replay FILE --watch: shows a replay in a window at its recorded speed. Space pauses, the left
// and right arrows seek 5 s, down and up 1 s, Home goes back to the start, and a click on the bar
// at the bottom seeks to that second. Seeking forward plays ahead at full speed; seeking back
// starts the replay again and plays up to the second asked. A desync is printed and pauses.
#include <memory>
#include <string>

#include "app/Options.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/render/SceneRenderer.h"

namespace app {

class GameSession;
class ReplayPlayer;

class ReplayWatcher {
 public:
  // Throws like GameSession when the replay cannot be used.
  explicit ReplayWatcher(const Options& options);
  ~ReplayWatcher();

  // Opens the window; returns its exit code.
  int run();

  // One window frame of `realSeconds`: reads the controls, then plays what is due.
  void frame(float realSeconds);
  double secondsShown() const;
  int lastSecond() const { return lastSecond_; }
  bool paused() const { return paused_; }
  void seek(double second);
  // Where the window's keys and pointer go.
  engine::Input& controls() { return controls_; }

 private:
  void restart();
  void drawBar(engine::Painter& painter);

  Options options_;
  std::unique_ptr<GameSession> session_;
  std::unique_ptr<ReplayPlayer> player_;
  engine::SceneRenderer renderer_;
  engine::Input controls_;
  int lastSecond_ = 0;
  bool paused_ = false;
  bool reported_ = false;
  double owed_ = 0;  // real time not yet played
};

}  // namespace app
