#include "app/App.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/DemoScene.h"
#include "app/HeadlessRunner.h"
#include "app/Options.h"
#include "app/Screenshot.h"
#include "app/WindowRunner.h"
#include "engine/Scene.h"
#include "engine/SceneRenderer.h"

namespace app {

namespace {

// Options that are read but whose feature is not built yet. Returns an exit code when the run
// cannot do what was asked, or 0 to carry on without the feature.
int reportUnavailable(const Options& options) {
  auto say = [](const char* what, const char* then) {
    std::fprintf(stderr, "tugshot: %s is not available yet%s\n", what, then);
  };
  if (options.validate) return say("--validate", ""), 1;
  if (options.autoplay) say("--autoplay", "; running without it");
  if (!options.cohort.empty()) say("--cohort", "; running without it");
  return 0;
}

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
  if (int rc = reportUnavailable(options)) return rc;
  if (int rc = prepareDataDir(options)) return rc;

  engine::Scene scene("GameScene");
  engine::SceneRenderer renderer;
  buildDemoScene(scene);
  if (!options.headless) {
    WindowSettings window;
    window.screenshotPath = options.screenshot;
    if (options.screenshotAt) window.screenshotAt = *options.screenshotAt;
    return runWindow(scene, renderer, window);
  }
  if (!options.screenshot.empty())
    return runScreenshot(scene, renderer, options.screenshot, options.screenshotAt.value_or(0),
                         static_cast<float>(options.frameTime));
  return runHeadless(scene, options);
}

}  // namespace app
