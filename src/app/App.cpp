#include "app/App.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/BalanceRunner.h"
#include "app/GameSession.h"
#include "app/HeadlessRunner.h"
#include "app/Options.h"
#include "app/Screenshot.h"
#include "app/WindowRunner.h"

namespace app {

namespace {

int prepareDataDir(const Options& options) {
  if (options.dataDir.empty()) return 0;
  std::error_code ec;
  std::filesystem::create_directories(options.dataDir, ec);
  if (ec || !std::filesystem::is_directory(options.dataDir)) {
    std::fprintf(stderr, "tugshot: --data-dir %s: cannot create the folder: %s\n", options.dataDir.c_str(),
                 ec ? ec.message().c_str() : "a file of that name is in the way");
    return 1;
  }
  return 0;
}

}  // namespace

int run(int argc, char** argv) {
  const ParsedOptions parsed = parseOptions(argc, argv);
  if (parsed.exit) {
    std::FILE* out = parsed.exitCode == 0 ? stdout : stderr;
    std::fputs(parsed.message.c_str(), out);
    if (!parsed.message.ends_with('\n')) std::fputc('\n', out);
    return parsed.exitCode;
  }
  const Options& options = parsed.options;
  if (int rc = prepareDataDir(options)) return rc;

  try {
    if (options.validate) {
      GameSession::validate(GameSession::findDataRoot());
      std::printf("tugshot: the data files are valid\n");
      return 0;
    }
    if (options.balance) return runBalance(options);
    GameSession session(options);
    if (!options.headless) {
      WindowSettings window;
      window.screenshotPath = options.screenshot;
      if (options.screenshotAt) window.screenshotAt = *options.screenshotAt;
      return runWindow(session.scene(), session.renderer(), window);
    }
    if (!options.screenshot.empty())
      return runScreenshot(session.scene(), session.renderer(), options.screenshot, options.screenshotAt.value_or(0),
                           static_cast<float>(options.frameTime));
    const int rc = runHeadless(session.scene(), options);
    std::printf("tugshot: %s\n", session.summary().c_str());
    return rc;
  } catch (const std::exception& e) {
    // Broken data or an unusable folder: one clear line, nothing saved.
    std::fprintf(stderr, "tugshot: %s\n", e.what());
    return 1;
  }
}

}  // namespace app
