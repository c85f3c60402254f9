#pragma once
// Runs a scene on a fixed frame time with no window and no audio device, as fast as the machine
// allows: for tests, autoplay, balance runs and benchmarks.
#include <cstdint>
#include <functional>

#include "app/Options.h"
#include "engine/core/Scene.h"
#include "engine/core/Stage.h"

namespace app {

class HeadlessRunner {
 public:
  // Frames without a length given run this long.
  static constexpr std::uint64_t defaultFrames = 60;

  // `runFrame`, when given, runs each frame in place of the scene's or stage's own (to record
  // it, say).
  using FrameRunner = std::function<void(float realSeconds)>;
  explicit HeadlessRunner(engine::Scene& scene, double frameTime = 1.0 / 60.0)
      : scene_(&scene), frameTime_(frameTime) {}
  // Runs a stage: its scene (unless paused) and its foreground.
  explicit HeadlessRunner(engine::Stage& stage, double frameTime = 1.0 / 60.0, FrameRunner runFrame = {})
      : stage_(&stage), frameTime_(frameTime), runFrame_(std::move(runFrame)) {}

  void runFrames(std::uint64_t frames);
  // Runs the fewest frames whose frame times add up to `seconds` (real frame time: the scene
  // clamps a long frame and applies its time scale on its own).
  void runSeconds(double seconds);
  // Runs what the options ask: --frames, --seconds, or the default length.
  void run(const Options& options);

  static std::uint64_t framesFor(double seconds, double frameTime);
  double frameTime() const { return frameTime_; }
  std::uint64_t framesRun() const { return framesRun_; }

 private:
  engine::Scene* scene_ = nullptr;
  engine::Stage* stage_ = nullptr;
  double frameTime_;
  FrameRunner runFrame_;
  std::uint64_t framesRun_ = 0;
};

// The program's headless mode: runs the scene as the options ask, with nothing drawn (see
// Scene::drawn), and prints what ran.
// Returns the exit code.
int runHeadless(engine::Stage& stage, const Options& options, HeadlessRunner::FrameRunner runFrame = {});

}  // namespace app
