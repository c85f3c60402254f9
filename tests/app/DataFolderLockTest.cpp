// One game per data folder: a second one on the same folder says so and touches nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/DataFolderLock.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

TEST(DataFolderLock, IsHeldByOneAtATimeAndFreedWithItsHolder) {
  support::ScratchDir dir;
  {
    app::DataFolderLock first(dir.path());
    EXPECT_FALSE(first.busy());
    app::DataFolderLock second(dir.path());
    EXPECT_TRUE(second.busy());
  }
  app::DataFolderLock again(dir.path());
  EXPECT_FALSE(again.busy());
  // A folder where no lock file can be made is not busy: the store tells of it on its own.
  EXPECT_FALSE(app::DataFolderLock(dir / "missing" / "deeper").busy());
}

TEST(DataFolderLock, ASecondGameOnTheFolderExitsAndTouchesNothing) {
  support::ScratchDir dir;
  const app::DataFolderLock running(dir.path());
  const auto [code, output] = support::runProgram("--headless --frames 5 --data-dir '" + dir.path().string() + "'");
  EXPECT_NE(code, 0);
  EXPECT_EQ(output, "tugshot is already running with " + dir.path().string() + "\n");
  EXPECT_FALSE(fs::exists(dir / "tugshot.db"));
  EXPECT_FALSE(fs::exists(dir / "analytics.jsonl"));
}

}  // namespace
