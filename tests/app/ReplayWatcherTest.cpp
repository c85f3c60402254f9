#include <gtest/gtest.h>

#include <string>

#include "app/GameSession.h"
#include "app/HeadlessRunner.h"
#include "app/Options.h"
#include "app/ReplayWatcher.h"
#include "support/ScratchDir.h"

namespace {

app::Options parsed(const std::vector<std::string>& args) {
  const app::ParsedOptions p = app::parseOptions(args);
  EXPECT_FALSE(p.exit) << p.message;
  return p.options;
}

TEST(ReplayWatcher, PlaysAtRecordedSpeedPausesAndSeeksBothWays) {
  support::ScratchDir dir;
  const std::string file = (dir / "watch.replay").string();
  {
    app::GameSession recording(
        parsed({"--headless", "--autoplay", "--seed", "4", "--data-dir", dir.path().string(), "--record", file}));
    app::HeadlessRunner(recording.stage(), 1.0 / 60, [&](float dt) { recording.runFrame(dt); }).runSeconds(8);
  }
  app::ReplayWatcher watcher(parsed({"--replay", file, "--watch"}));
  // The last checkpoint's second: game time may fall behind the 8 s of frames (a slowed screen).
  const int last = watcher.lastSecond();
  EXPECT_GE(last, 6);
  EXPECT_LE(last, 8);

  // Half a second of the window's time plays half a second of the replay (frames of 1/60 s).
  for (int i = 0; i < 5; ++i) watcher.frame(0.1f);
  EXPECT_NEAR(watcher.secondsShown(), 0.5, 1.0 / 60 + 1e-6);

  watcher.controls().keyDown("space");
  watcher.frame(0.1f);
  EXPECT_TRUE(watcher.paused());
  const double pausedAt = watcher.secondsShown();
  for (int i = 0; i < 5; ++i) watcher.frame(0.1f);
  EXPECT_EQ(watcher.secondsShown(), pausedAt);

  watcher.controls().keyDown("right");  // 5 s ahead
  watcher.frame(0.1f);
  EXPECT_NEAR(watcher.secondsShown(), pausedAt + 5, 1.0 / 60 + 1e-6);
  watcher.seek(2);  // back: the replay starts again and plays up to 2 s
  EXPECT_NEAR(watcher.secondsShown(), 2, 1.0 / 60 + 1e-6);
  watcher.seek(100);  // past the end: the last second
  EXPECT_NEAR(watcher.secondsShown(), last, 1.0 / 60 + 1e-6);
}

}  // namespace
