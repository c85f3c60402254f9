/*
 * Starts the program with real command lines and judges it from outside: by exit code, by printed
 * text and by the PNG it leaves behind. The two helpers append what was printed to a string the
 * test owns, so a failed check can show it. The success tests check the exit code before they open
 * the picture, and the failure tests look for the offending path or a useful option in the text.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The program's exit code, with what it printed appended to `output`.
int runProgram(const std::string& args, std::string& output) {
  auto [code, printed] = support::runProgram(args);
  output += printed;
  return code;
}

int runCommand(const std::string& command, std::string& output) {
  auto [code, printed] = support::runCommand(command);
  output += printed;
  return code;
}

}  // namespace

TEST(ScreenshotCommand, HeadlessRunSavesAPortraitPng) {
  // The process id in the name keeps test processes running at the same time from overwriting each
  // other's picture.
  const auto path = std::filesystem::temp_directory_path() / ("tugshot-cli-" + std::to_string(::getpid()) + ".png");
  std::string out;
  ASSERT_EQ(runProgram("--headless --screenshot " + path.string() + " --at 0.5", out), 0) << out;
  SDL_Surface* shot = IMG_Load(path.string().c_str());
  // ASSERT leaves the test here, since the next lines would dereference a null surface.
  ASSERT_NE(shot, nullptr) << IMG_GetError();
  EXPECT_EQ(shot->w, 540);
  EXPECT_EQ(shot->h, 960);
  SDL_FreeSurface(shot);
  std::filesystem::remove(path);
}

TEST(ScreenshotCommand, SizeSetsThePictureAndTheRunEndsWithThePlayersState) {
  const support::ScratchDir saves;
  // The leading space lets this be appended straight after another argument. Both runs below use
  // the same directory.
  const std::string dataDir = " --data-dir " + saves.path().string();
  const auto path = saves / "shot.png";
  std::string out;
  ASSERT_EQ(runProgram("--headless --scene game --size 960x540 --screenshot " + path.string() + " --at 0.2" + dataDir, out), 0) << out;
  SDL_Surface* shot = IMG_Load(path.string().c_str());
  ASSERT_NE(shot, nullptr) << IMG_GetError();
  EXPECT_EQ(shot->w, 960);
  EXPECT_EQ(shot->h, 540);
  SDL_FreeSurface(shot);
  // The same last line as a headless run of a length.
  std::string run;
  // 12 frames at 60 a second are the 0.2 s of the screenshot run, so both runs should end in the
  // same state.
  ASSERT_EQ(runProgram("--headless --scene game --frames 12" + dataDir, run), 0) << run;
  const auto lastLine = [](const std::string& text) {
    // Drops trailing newlines first, or the last line would come out empty: "a\nb\n" becomes
    // "a\nb", then "b". With no newline left, npos + 1 is 0 and the whole text is kept.
    const std::string trimmed = text.substr(0, text.find_last_not_of('\n') + 1);
    return trimmed.substr(trimmed.find_last_of('\n') + 1);
  };
  EXPECT_EQ(lastLine(out), lastLine(run));
  EXPECT_NE(lastLine(out).find("level 1, coins"), std::string::npos) << out;
}

TEST(ScreenshotCommand, UnwritablePathFailsNamingIt) {
  std::string out;
  EXPECT_NE(runProgram("--headless --screenshot /nonexistent-dir/shot.png --at 0", out), 0);
  EXPECT_NE(out.find("/nonexistent-dir/shot.png"), std::string::npos) << out;
}

TEST(ScreenshotCommand, MissingFontIsReportedClearly) {
  std::string out;
  setenv("TUGSHOT_FONT", "/no/such/font.ttf", 1);
  const int rc = runProgram("--headless --screenshot /tmp/never.png --at 0", out);
  // Unset before the checks, so that the bad font path doesn't reach later tests in this process.
  unsetenv("TUGSHOT_FONT");
  EXPECT_NE(rc, 0);
  EXPECT_NE(out.find("/no/such/font.ttf"), std::string::npos) << out;
}

TEST(WindowCommand, NoDisplayExitsWithAClearMessage) {
  // The test environment picks the dummy video driver; ask for X11 with no display instead.
  std::string out;
  const int rc = runCommand("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 " + std::string(TUGSHOT_BINARY), out);
  EXPECT_EQ(rc, 2) << out;
  EXPECT_NE(out.find("--headless"), std::string::npos) << out;
}
