/*
 * Drives a scene and its foreground on one stage, frame by frame, with scripted input. The input
 * helpers change the input state first and then run a frame, so that frame's components see the
 * change. The last pointer position is remembered: a drag starts from it and a release without a
 * position happens there.
 */
#include "support/TestWorld.h"

#include "app/HeadlessRunner.h"

namespace support {

TestWorld::TestWorld(Config config)
    : frameTime_(config.frameTime),
      seed_(config.seed),
      audio_(std::make_shared<engine::SilentAudio>()),
      haptics_(std::make_shared<engine::RecordingHaptics>()),
      scene_(std::make_unique<engine::Scene>(config.sceneName)),
      foreground_(std::make_unique<engine::Scene>("Foreground")),
      stage_(std::make_unique<engine::Stage>(*scene_, *foreground_)) {
  scene_->setAudio(audio_);
  scene_->setHaptics(haptics_);
  scene_->input().setScreenSize(config.screenWidth, config.screenHeight);
  // The random source is shared by the process, so building another world reseeds it for this one
  // too. The seed is cut to 32 bits.
  engine::Random::shared().seed(static_cast<std::uint32_t>(config.seed));
}

void TestWorld::stepFrames(std::uint64_t frames) { app::HeadlessRunner(*stage_, frameTime_).runFrames(frames); }

void TestWorld::stepSeconds(double seconds) { stepFrames(app::HeadlessRunner::framesFor(seconds, frameTime_)); }

void TestWorld::press(engine::Vec2 position) {
  pointer_ = position;
  input().pointerDown(position);
  stepFrames(1);
}

void TestWorld::drag(engine::Vec2 position, int steps) {
  const engine::Vec2 from = pointer_;
  if (steps < 1) steps = 1;
  for (int i = 1; i <= steps; ++i) {
    // The last step takes the target itself, so rounding can't leave the pointer beside it.
    pointer_ = i == steps ? position : from + (position - from) * (static_cast<float>(i) / static_cast<float>(steps));
    input().pointerMove(pointer_);
    stepFrames(1);
  }
}

void TestWorld::release() { release(pointer_); }

void TestWorld::release(engine::Vec2 position) {
  pointer_ = position;
  input().pointerUp(position);
  stepFrames(1);
}

void TestWorld::tap(engine::Vec2 position) {
  press(position);
  release(position);
}

void TestWorld::pressKey(const std::string& key) {
  input().keyDown(key);
  stepFrames(1);
}

}  // namespace support
