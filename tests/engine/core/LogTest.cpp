/*
 * Logs lines at different levels and checks where they end up: on stderr when they reach the
 * threshold, or in a capture, which records them whatever the threshold and keeps them from stderr
 * while it lives. The threshold is shared between tests, so the fixture puts it back after each
 * one. The last test converts levels to names and back.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"

using engine::Log;

namespace {

// Restores the threshold a test changes.
class LogTest : public ::testing::Test {
 protected:
  // Read while the fixture is built, before the test body can change the threshold.
  Log::Level saved = Log::threshold();
  void TearDown() override { Log::setThreshold(saved); }
};

TEST_F(LogTest, CaptureRecordsEveryLevelWithItsTextWhateverTheThreshold) {
  Log::setThreshold(Log::Level::Error);
  Log::Capture cap;
  Log::debug("Too much balls");
  Log::info("balls: ", 3, ", power ", 1.5);
  Log::warning("careful");
  Log::error("broken");
  ASSERT_EQ(cap.lines().size(), 4u);
  EXPECT_TRUE(cap.contains("Too much balls"));
  EXPECT_TRUE(cap.contains(Log::Level::Info, "balls: 3, power 1.5"));
  EXPECT_FALSE(cap.contains(Log::Level::Error, "careful"));
  EXPECT_EQ(cap.count("a"), 3u);  // balls, balls, careful
  EXPECT_EQ(
      cap.text(),
      "[debug] Too much balls\n[info] balls: 3, power 1.5\n[warning] careful\n[error] broken\n");
  cap.clear();
  EXPECT_FALSE(cap.contains("broken"));
}

TEST_F(LogTest, NestedCapturesEachRecordAndEndWithTheirScope) {
  Log::Capture outer;
  {
    // Both captures are live here and the line must reach both, not just the inner one.
    Log::Capture inner;
    Log::info("both");
    EXPECT_TRUE(inner.contains("both"));
  }
  Log::info("outer only");
  EXPECT_TRUE(outer.contains("both"));
  EXPECT_TRUE(outer.contains("outer only"));
}

TEST_F(LogTest, ThresholdDecidesWhatReachesStderr) {
  Log::setThreshold(Log::Level::Warning);
  EXPECT_FALSE(Log::enabled(Log::Level::Info));
  EXPECT_TRUE(Log::enabled(Log::Level::Warning));
  testing::internal::CaptureStderr();
  Log::info("quiet line");
  Log::warning("loud line");
  Log::error("louder line");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[warning] loud line\n[error] louder line\n");

  Log::setThreshold(Log::Level::Debug);
  testing::internal::CaptureStderr();
  Log::debug("trace");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[debug] trace\n");
}

TEST_F(LogTest, CaptureKeepsStderrQuietAndEnablesEveryLevel) {
  Log::setThreshold(Log::Level::Error);
  testing::internal::CaptureStderr();
  {
    Log::Capture cap;
    EXPECT_TRUE(Log::enabled(Log::Level::Debug));
    Log::error("captured");
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // The capture has ended by now, so the threshold of Error decides again and Debug is off.
  EXPECT_FALSE(Log::enabled(Log::Level::Debug));
}

TEST_F(LogTest, LevelNamesParseBack) {
  for (Log::Level level :
       {Log::Level::Debug, Log::Level::Info, Log::Level::Warning, Log::Level::Error})
    EXPECT_EQ(Log::parseLevel(Log::levelName(level)), level);
  // A name that matches no level gives an empty result, and so does a known name in different
  // case.
  EXPECT_EQ(Log::parseLevel("verbose"), std::nullopt);
  EXPECT_EQ(Log::parseLevel("Info"), std::nullopt);
}

}  // namespace
