/*
 * Turns the command line into one mode of running and returns the process's exit code. Tools that
 * only check or rewrite files, and the watch and balance modes, are tried first and return before
 * the saves folder is locked. Whatever is left needs a game session: a replay is checked without
 * the lock, while the window, frame strip, screenshot and headless runs hold it for as long as the
 * session lives. Exceptions from any of these modes end up in one handler, which prints a single
 * line and returns 1.
 */
#include "app/App.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>
#include <tuple>
#include <utility>

#include "app/BalanceRunner.h"
#include "app/DataFolderLock.h"
#include "app/FrameStrip.h"
#include "app/GameSession.h"
#include "app/HeadlessRunner.h"
#include "app/Options.h"
#include "app/ReplayFile.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayWatcher.h"
#include "app/Screenshot.h"
#include "app/WindowRunner.h"
#include "tween/TweenReanchor.h"

namespace app {

namespace {

// Returns an exit code: 0 when there is nothing to do or the folder exists, 1 after printing why
// it can't be used.
int prepareDataDir(const Options& options) {
  if (options.dataDir.empty()) return 0;
  std::error_code ec;
  std::filesystem::create_directories(options.dataDir, ec);
  // A folder that already exists is no error for create_directories. The second test covers a call
  // that reports nothing yet leaves no folder; ec then has no message, so the fixed text is
  // printed instead.
  if (ec || !std::filesystem::is_directory(options.dataDir)) {
    std::fprintf(stderr, "tugshot: --data-dir %s: cannot create the folder: %s\n", options.dataDir.c_str(),
                 ec ? ec.message().c_str() : "a file of that name is in the way");
    return 1;
  }
  return 0;
}

// --replay: plays the recording headless as fast as it goes and checks every checkpoint.
int runReplay(GameSession& session, const Options& options) {
  session.scene().setDrawn(false);
  ReplayPlayer player(session.scene(), *session.replay(), session.replayingSdk());
  player.run();
  // Tested before completeness, so a recording that both differs and breaks off is reported as a
  // mismatch, with exit code 1.
  if (const auto& desync = player.desync()) {
    std::fprintf(stderr, "tugshot: %s: %s\n", options.replay.c_str(), desync->c_str());
    return 1;
  }
  const ReplayFile& replay = *session.replay();
  if (replay.complete) {
    std::printf("tugshot: replay matches (%d checkpoints)\n", player.checkpointsMatched());
    return 0;
  }
  // A crashed or killed run: everything it wrote is checked, and the report says where it stops.
  const int matched = player.checkpointsMatched();
  // The last matched checkpoint sits at index matched - 1: after 3 matches, checkpoints[2]. With
  // no match there is no such entry, so 0 is reported rather than reading index -1.
  const int second = matched > 0 ? replay.checkpoints[static_cast<std::size_t>(matched) - 1].second : 0;
  std::printf("tugshot: replay matches up to %d s (%d checkpoints); the recording stops at frame %llu without its "
              "closing line (the run did not finish)\n",
              second, matched, static_cast<unsigned long long>(replay.frameCount));
  return 0;
}

}  // namespace

int run(int argc, char** argv) {
  const ParsedOptions parsed = parseOptions(argc, argv);
  // The parser can end the run by itself. Its text goes to stdout when the code is 0 and to stderr
  // otherwise, so failures don't mix with piped output.
  if (parsed.exit) {
    std::FILE* out = parsed.exitCode == 0 ? stdout : stderr;
    std::fputs(parsed.message.c_str(), out);
    if (!parsed.message.ends_with('\n')) std::fputc('\n', out);
    return parsed.exitCode;
  }
  const Options& options = parsed.options;
  // Runs before a mode is chosen, so a bad --data-dir stops even the modes that only work on
  // files.
  if (int rc = prepareDataDir(options)) return rc;

  try {
    // The modes are tested in a fixed order and the first one set wins: with both validate and
    // watch given, only the validation runs.
    if (options.validate) {
      const std::filesystem::path dataRoot = GameSession::findDataRoot();
      GameSession::validate(dataRoot);
      std::printf("tugshot: the data files in %s are valid\n", dataRoot.c_str());
      return 0;
    }
    if (!options.reanchorTweens.empty()) {
      const auto shifts = TweenReanchor::run(options.reanchorTweens);
      for (const auto& s : shifts) std::printf("tugshot: %s: moved by (%g, %g)\n", s.where.c_str(), s.dx, s.dy);
      std::printf("tugshot: %s: %zu tween records re-anchored%s\n", options.reanchorTweens.c_str(), shifts.size(),
                  shifts.empty() ? "" : " (the old file is kept as .bak)");
      return 0;
    }
    if (!options.captureTween.empty()) {
      // std::tie makes these names references into options.captureTween, which must hold three
      // entries: file, element and which end. Anything other than "start" is passed on as false.
      const auto& [file, element, which] = std::tie(options.captureTween[0], options.captureTween[1], options.captureTween[2]);
      const TweenReanchor::Capture c = TweenReanchor::capture(file, element, which == "start");
      std::printf("tugshot: %s: %s: %s values %s\n", file.c_str(), c.where.c_str(), which.c_str(),
                  c.changed ? "captured (the old file is kept as .bak)" : "already as laid out");
      return 0;
    }
    if (options.watch) return ReplayWatcher(options).run();
    if (options.balance) return runBalance(options);
    // One game per data folder: a second one leaves it untouched (a replay never touches it).
    const std::filesystem::path saves = GameSession::savesFolder(options);
    // Declared before the session, so it is destroyed after it: the folder stays locked until the
    // session's destructor has finished. For a replay it stays empty.
    std::optional<DataFolderLock> lock;
    if (options.replay.empty()) lock.emplace(saves);
    if (lock && lock->busy()) {
      std::fprintf(stderr, "tugshot is already running with %s\n", saves.c_str());
      return 1;
    }
    // Made only once the lock is known to be ours, so a second program stops before it has a
    // session on the same folder.
    GameSession session(options);
    if (!options.replay.empty()) return runReplay(session, options);
    // Holds the session by reference, which is valid because the runners return before session
    // goes out of scope.
    auto runFrame = [&session](float dt) { session.runFrame(dt); };
    if (!options.headless) {
      WindowSettings window;
      window.runFrame = runFrame;
      // An option that wasn't given leaves the default in WindowSettings untouched.
      if (options.size) std::tie(window.width, window.height) = *options.size;
      window.screenshotPath = options.screenshot;
      if (options.screenshotAt) window.screenshotAt = *options.screenshotAt;
      window.frames = options.frames;
      window.seconds = options.seconds;
      return runWindow(session.stage(), session.renderer(), window);
    }
    // Takes precedence over a screenshot, and returns without printing the summary line that the
    // other headless runs end with.
    if (!options.strip.empty())
      return runFrameStrip(session.scene(), session.renderer(), options.strip, options.stripAt,
                           static_cast<float>(options.frameTime));
    // A headless run ends with the player's state, whether it ran for a picture or for a length.
    int rc = 0;
    if (!options.screenshot.empty()) {
      const auto [w, h] = options.size.value_or(std::pair{kScreenshotWidth, kScreenshotHeight});
      rc = runScreenshot(session.stage(), session.renderer(), options.screenshot, options.screenshotAt.value_or(0),
                         static_cast<float>(options.frameTime), w, h);
    } else {
      rc = runHeadless(session.stage(), options, runFrame);
    }
    // Printed even when the run failed; rc still carries the failure to the caller.
    std::printf("tugshot: %s\n", session.summary().c_str());
    return rc;
  } catch (const std::exception& e) {
    // Broken data or an unusable folder: one clear line, nothing saved.
    std::fprintf(stderr, "tugshot: %s\n", e.what());
    return 1;
  }
}

}  // namespace app
