/*
 * Feeds a recorder 200 frames with one pointer move each under a small size limit, and checks that
 * it stops by itself and leaves a file that loads.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/ReplayFile.h"
#include "app/ReplayRecorder.h"
#include "engine/core/Scene.h"
#include "support/ScratchDir.h"

namespace {

TEST(ReplayRecorder, ALongRunStopsRecordingAtTheSizeLimitAndStaysReadable) {
  support::ScratchDir dir;
  const auto file = dir / "long.replay";
  app::ReplayFile header;
  header.version = "test";
  // The 400 bytes come on top of the header, so its length does not matter, and they are too few
  // for 200 moves.
  const std::uint64_t limit = header.headerText().size() + 400;
  engine::Scene scene;
  {
    app::ReplayRecorder recorder(file, header, limit);
    for (int i = 0; i < 200; ++i) {
      scene.input().pointerMove({static_cast<float>(i), 10.5f});
      recorder.beforeFrame(scene, false, header.frameTime);
      scene.runFrame(header.frameTime);
      recorder.afterFrame(scene);
    }
    EXPECT_FALSE(recorder.recording());
  }
  EXPECT_LT(std::filesystem::file_size(file), limit + 100);
  // Loaded only after the block above has destroyed the recorder.
  const app::ReplayFile replay = app::ReplayFile::load(file);
  EXPECT_GT(replay.frameCount, 10u);
  EXPECT_LT(replay.frameCount, 200u);
  ASSERT_FALSE(replay.frames.empty());
  EXPECT_EQ(replay.frames.back().frame, replay.frameCount);  // every frame up to the cut had its move
  EXPECT_EQ(replay.frames.front().events.back().fields, (std::vector<std::string>{"0", "10.5"}));
}

}  // namespace
