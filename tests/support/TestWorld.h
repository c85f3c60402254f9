#pragma once
// A scene for tests: run headless on a fixed frame time, with a seeded random source, a silent
// audio device, recording haptics, and helpers that play the user (pointer and keys) frame by
// frame. Each helper that feeds input runs the frame that sees it. The scene runs on a stage with
// a foreground scene over it (empty unless a test loads one), as in the program.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SilentAudio.h"
#include "engine/core/Stage.h"
#include "engine/haptics/RecordingHaptics.h"

namespace support {

class TestWorld {
 public:
  struct Config {
    std::string sceneName = "TestScene";
    double frameTime = 1.0 / 60.0;
    std::uint64_t seed = 1;
    int screenWidth = 1080;
    int screenHeight = 1920;
  };

  TestWorld() : TestWorld(Config{}) {}
  explicit TestWorld(Config config);

  engine::Scene& scene() { return *scene_; }
  engine::Scene& foreground() { return *foreground_; }
  engine::Stage& stage() { return *stage_; }
  engine::Input& input() { return scene_->input(); }
  engine::Time& time() { return scene_->time(); }
  engine::SilentAudio& audio() { return *audio_; }
  engine::RecordingHaptics& haptics() { return *haptics_; }
  // The game's shared random source, seeded with the world's seed.
  engine::Random& random() { return engine::Random::shared(); }
  std::uint64_t seed() const { return seed_; }
  double frameTime() const { return frameTime_; }

  int screenWidth() const { return scene_->input().screenWidth(); }
  int screenHeight() const { return scene_->input().screenHeight(); }
  void setScreenSize(int width, int height) { scene_->input().setScreenSize(width, height); }

  void stepFrames(std::uint64_t frames);
  // Runs the fewest frames whose frame times add up to `seconds`.
  void stepSeconds(double seconds);

  // The primary pointer, in pixels from the bottom-left. Each runs one frame per step.
  void press(engine::Vec2 position);
  // Moves the held pointer to `position` in `steps` even frames.
  void drag(engine::Vec2 position, int steps = 1);
  void release();
  void release(engine::Vec2 position);
  // A press in one frame and its release in the next, at the same spot.
  void tap(engine::Vec2 position);
  // The key counts as pressed in the frame this runs, and only in it.
  void pressKey(const std::string& key);

  engine::Vec2 pointer() const { return pointer_; }

 private:
  double frameTime_;
  std::uint64_t seed_;
  std::shared_ptr<engine::SilentAudio> audio_;
  std::shared_ptr<engine::RecordingHaptics> haptics_;
  std::unique_ptr<engine::Scene> scene_;
  std::unique_ptr<engine::Scene> foreground_;
  std::unique_ptr<engine::Stage> stage_;
  engine::Vec2 pointer_{0, 0};
};

}  // namespace support
