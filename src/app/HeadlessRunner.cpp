/*
 * Drives a scene or stage through a counted number of frames of equal length. Requests in seconds
 * are first turned into a frame count, so every way of asking ends in runFrames, which keeps the
 * running total.
 */
#include "app/HeadlessRunner.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace app {

void HeadlessRunner::runFrames(std::uint64_t frames) {
  const auto dt = static_cast<float>(frameTime_);
  for (std::uint64_t i = 0; i < frames; ++i) {
    // A given frame runner replaces the stage's own frame, so it must run the stage itself or
    // nothing advances.
    if (runFrame_) runFrame_(dt);
    else if (stage_) stage_->runFrame(dt);
    else scene_->runFrame(dt);
    ++framesRun_;
  }
}

void HeadlessRunner::runSeconds(double seconds) { runFrames(framesFor(seconds, frameTime_)); }

void HeadlessRunner::run(const Options& options) {
  if (options.frames) runFrames(*options.frames);
  else if (options.seconds) runSeconds(*options.seconds);
  else runFrames(defaultFrames);
}

std::uint64_t HeadlessRunner::framesFor(double seconds, double frameTime) {
  // Written as negated tests so that NaN gives 0 as well.
  if (!(seconds > 0) || !(frameTime > 0)) return 0;
  // A whole number of frames reads as such despite rounding (1 s at 1/60 is 60 frames, not 61).
  const double frames = std::ceil(seconds / frameTime - 1e-9);
  // Capped because converting a double too large for the integer is undefined. Otherwise part
  // frames round up: 0.02 s at 1/60 is 1.2 frames, so 2.
  constexpr auto most = static_cast<double>(std::numeric_limits<std::uint64_t>::max() / 2);
  return frames >= most ? static_cast<std::uint64_t>(most) : static_cast<std::uint64_t>(frames);
}

int runHeadless(engine::Stage& stage, const Options& options, HeadlessRunner::FrameRunner runFrame) {
  // No picture is taken of this run.
  stage.scene().setDrawn(false);
  stage.foreground().setDrawn(false);
  HeadlessRunner runner(stage, options.frameTime, std::move(runFrame));
  runner.run(options);
  std::printf("tugshot: ran %llu frames headless (%.3f s of frame time)\n",
              static_cast<unsigned long long>(runner.framesRun()),
              static_cast<double>(runner.framesRun()) * runner.frameTime());
  return 0;
}

}  // namespace app
