#pragma once
// Plays a replay into a scene set up from its header: before each frame it feeds the recorded
// input and frame length, around it the publisher services' completions, and after it compares
// the game state with the recorded checkpoint whenever game time passes a whole second.
#include <cstdint>
#include <optional>
#include <string>

#include "app/ReplayFile.h"
#include "engine/core/Scene.h"

namespace app {

class ReplayingSdk;

class ReplayPlayer {
 public:
  // `sdk` is the services the scene's game calls (completions run through it); may be null.
  ReplayPlayer(engine::Scene& scene, const ReplayFile& replay, ReplayingSdk* sdk);

  // Runs the next recorded frame; false when the replay is over or has parted from the recording.
  bool step();
  // Runs every frame left, stopping at the first difference.
  void run();

  bool finished() const { return frame_ >= replay_.frameCount; }
  std::uint64_t frame() const { return frame_; }
  // The recorded length of the next frame.
  float nextFrameTime() const;
  int checkpointsMatched() const { return matched_; }
  // "desync at 37 s: ball count 41 vs 40", once the run has parted from the recording.
  const std::optional<std::string>& desync() const { return desync_; }

 private:
  void feed(const ReplayFrame& frame);
  void check();

  engine::Scene& scene_;
  const ReplayFile& replay_;
  ReplayingSdk* sdk_;
  std::uint64_t frame_ = 0;
  std::size_t nextEvents_ = 0, nextCheckpoint_ = 0;
  float frameTime_;
  bool paused_ = false;  // the frame being fed was covered when recorded
  int lastSecond_ = 0;
  int matched_ = 0;
  std::optional<std::string> desync_;
};

}  // namespace app
