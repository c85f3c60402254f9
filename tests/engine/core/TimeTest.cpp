/*
 * Checks how a scene's clock turns the real time given to runFrame into frame time and fixed
 * steps. Tables of cases set the scale or step on a fresh scene before its first frame, run the
 * frames, then read the results from the clock or from a component that counts its fixedUpdate
 * calls. Frame time is clamped to a third of a second before it is scaled, and the scaled time
 * feeds the fixed steps.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// Counts fixed steps per frame and records the frame time each hook sees.
struct StepCounter : engine::Component {
  int steps = 0;
  float fixedDelta = 0, frameDelta = 0;
  void fixedUpdate() override {
    ++steps;
    // The same deltaTime() call gives the fixed step here but the scaled frame time in update().
    fixedDelta = scene().time().deltaTime();
  }
  void update() override { frameDelta = scene().time().deltaTime(); }
};

struct StepCase {
  const char* name;
  float frame, fixedStep, timeScale;
  int frames, steps;
};

TEST(FixedSteps, ComeFromTheAccumulatorOfScaledTime) {
  // Half speed gives 60 frames * 1/60 * 0.5 = 0.5 s, so 25 steps of 0.02. The clamped frame counts
  // as 1/3 s, which holds 16 whole steps.
  const StepCase cases[] = {
      {"60 fps, 50 Hz: 5 steps in 6 frames", kFrame, 0.02f, 1, 6, 5},
      {"60 fps, 50 Hz over a second", kFrame, 0.02f, 1, 60, 50},
      {"one step per frame exactly", 0.02f, 0.02f, 1, 100, 100},
      {"several steps in one frame", 0.1f, 0.02f, 1, 1, 5},
      {"settable step", kFrame, 0.01f, 1, 60, 100},
      {"half speed", kFrame, 0.02f, 0.5f, 60, 25},
      {"tenth speed with a tenth step", kFrame, 0.002f, 0.1f, 60, 50},
      {"time stopped", kFrame, 0.02f, 0, 600, 0},
      {"clamped frame", 1.0f, 0.02f, 1, 1, 16},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Scene scene;
    scene.time().setFixedDeltaTime(c.fixedStep);
    scene.time().setTimeScale(c.timeScale);
    auto* counter = scene.createNode("n")->addComponent<StepCounter>();
    for (int i = 0; i < c.frames; ++i) scene.runFrame(c.frame);
    EXPECT_EQ(counter->steps, c.steps);
    if (c.steps > 0) {
      EXPECT_FLOAT_EQ(counter->fixedDelta, c.fixedStep);
    }
  }
}

TEST(FixedSteps, FollowTheFramesEvenly) {
  engine::Scene scene;
  auto* counter = scene.createNode("n")->addComponent<StepCounter>();
  std::vector<int> perFrame;
  for (int i = 0; i < 12; ++i) {
    const int before = counter->steps;
    scene.runFrame(kFrame);
    perFrame.push_back(counter->steps - before);
  }
  // The first frame brings 0.0167 s, short of a 0.02 step. The second makes 0.0333, so one step
  // runs and 0.0133 carries over; the sixth uses up the rest and the pattern repeats.
  EXPECT_EQ(perFrame, (std::vector<int>{0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1}));
  EXPECT_FLOAT_EQ(counter->frameDelta, kFrame);
}

struct FrameCase {
  float real, timeScale;
  float unscaled, scaled;
};

TEST(FrameTime, IsClampedThenScaled) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The order shows at 1 s and half speed: clamping first gives 1/3, then 1/6, while scaling first
  // would give 0.5, clamped to 1/3.
  const FrameCase cases[] = {
      {kFrame, 1, kFrame, kFrame},
      {kFrame, 0.1f, kFrame, kFrame * 0.1f},
      {kFrame, 0, kFrame, 0},
      {1.0f, 1, 1.0f / 3, 1.0f / 3},
      {1.0f, 0.5f, 1.0f / 3, 1.0f / 6},
      {-0.5f, 1, 0, 0},
      {nan, 1, 0, 0},
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "real " << c.real << " scale " << c.timeScale);
    engine::Scene scene;
    scene.time().setTimeScale(c.timeScale);
    scene.runFrame(c.real);
    scene.runFrame(c.real);
    EXPECT_FLOAT_EQ(scene.time().unscaledDeltaTime(), c.unscaled);
    EXPECT_FLOAT_EQ(scene.time().deltaTime(), c.scaled);
    EXPECT_NEAR(scene.time().time(), 2.0 * c.scaled, 1e-6);
    EXPECT_NEAR(scene.time().realtimeSinceStartup(), 2.0 * c.unscaled, 1e-6);
    EXPECT_EQ(scene.time().frameCount(), 2u);
  }
}

TEST(FrameTime, NegativeTimeScaleStopsTime) {
  engine::Scene scene;
  scene.time().setTimeScale(-1);
  // A negative scale is stored as 0, so the getter reads 0 too.
  EXPECT_EQ(scene.time().timeScale(), 0);
}

}  // namespace
