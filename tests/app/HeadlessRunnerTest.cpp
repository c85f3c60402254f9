/*
 * Checks how many frames a headless run plays and how the built program behaves without a window.
 * The first tests drive the runner on a scene with one counting component, so that the runner, the
 * scene's clock and the component can be compared. The later ones start the program as a child
 * process and judge it by its exit code, its output and what it leaves on disk. Those that need
 * saves use a folder of their own, as state left by another run would change the result.
 */
#include <gtest/gtest.h>

#include "support/RunProgram.h"

#include "support/ScratchDir.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/wait.h>

#include "app/HeadlessRunner.h"
#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace {

struct FrameCounter : engine::Component {
  int updates = 0;
  void update() override { ++updates; }
};

TEST(HeadlessRunner, RunsTheFramesOrSecondsAsked) {
  const struct {
    // Empty means the option was not given. With both empty the runner falls back to
    // defaultFrames, while an explicit 0 runs nothing.
    std::optional<std::uint64_t> frames;
    std::optional<double> seconds;
    double frameTime;
    std::uint64_t expected;
  } cases[] = {
      {5, {}, 1.0 / 60, 5},
      {0, {}, 1.0 / 60, 0},
      {{}, 1.0, 1.0 / 60, 60},
      {{}, 0.5, 0.02, 25},
      {{}, 0.01, 1.0 / 60, 1},  // a part of a frame still runs a whole one
      {{}, 0.0, 1.0 / 60, 0},
      {{}, {}, 1.0 / 60, app::HeadlessRunner::defaultFrames},
  };
  for (const auto& c : cases) {
    engine::Scene scene;
    auto* counter = scene.createNode("Counter")->addComponent<FrameCounter>();
    app::Options options;
    options.frames = c.frames;
    options.seconds = c.seconds;
    app::HeadlessRunner runner(scene, c.frameTime);
    runner.run(options);
    EXPECT_EQ(runner.framesRun(), c.expected);
    EXPECT_EQ(scene.time().frameCount(), c.expected);
    EXPECT_EQ(counter->updates, static_cast<int>(c.expected));
  }
}

TEST(HeadlessRunner, SecondsCountWholeFramesDespiteRounding) {
  EXPECT_EQ(app::HeadlessRunner::framesFor(1.0, 1.0 / 60), 60u);
  EXPECT_EQ(app::HeadlessRunner::framesFor(10.0, 1.0 / 60), 600u);
  EXPECT_EQ(app::HeadlessRunner::framesFor(0.3, 0.1), 3u);
  EXPECT_EQ(app::HeadlessRunner::framesFor(0.31, 0.1), 4u);
}

using support::runProgram;

// A fresh saves folder for one test, removed afterwards.
struct SavesFolder {
  support::ScratchDir dir;
  std::string arg() const { return " --data-dir '" + dir.path().string() + "'"; }
};

TEST(TugshotProgram, RunsHeadlessFramesAndRejectsBadArguments) {
  SavesFolder saves;
  auto [code, output] = runProgram("--headless --frames 5" + saves.arg());
  EXPECT_EQ(code, 0) << output;
  EXPECT_NE(output.find("ran 5 frames"), std::string::npos) << output;

  std::tie(code, output) = runProgram("--headless --frames five");
  EXPECT_NE(code, 0);
  EXPECT_EQ(output, "tugshot: --frames: expected a whole number, 0 or more, got 'five' (see tugshot --help)\n");
}

TEST(TugshotProgram, CreatesAMissingDataFolder) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("tugshot-data-" + std::to_string(::getpid())) / "nested";
  // Removes the parent as well, so the program has two levels of folders to create.
  std::filesystem::remove_all(dir.parent_path());
  auto [code, output] = runProgram("--headless --frames 1 --data-dir '" + dir.string() + "'");
  EXPECT_EQ(code, 0) << output;
  EXPECT_TRUE(std::filesystem::is_directory(dir));
  std::filesystem::remove_all(dir.parent_path());
}

TEST(TugshotProgram, ValuesSurviveARestartOfTheProgram) {
  SavesFolder saves;
  // A second is enough for the loading screen to hand over to the game scene.
  auto [code, output] = runProgram("--headless --seconds 1 --add-coins 120" + saves.arg());
  ASSERT_EQ(code, 0) << output;
  EXPECT_NE(output.find("coins 120"), std::string::npos) << output;
  // No coins are added this time, so the 120 can only come from the store. Starting on the game
  // scene makes 3 frames enough, with no loading screen to pass.
  std::tie(code, output) = runProgram("--headless --scene game --frames 3" + saves.arg());
  ASSERT_EQ(code, 0) << output;
  EXPECT_NE(output.find("level 1, coins 120"), std::string::npos) << output;
}

TEST(TugshotProgram, ValidatesTheShippedData) {
  auto [code, output] = runProgram("--validate");
  EXPECT_EQ(code, 0) << output;
  EXPECT_NE(output.find("valid"), std::string::npos) << output;
}

}  // namespace
