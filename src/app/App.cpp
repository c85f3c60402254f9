#include "app/App.h"

#include <CLI/CLI.hpp>
#include <cstdio>

#include "app/DemoScene.h"
#include "app/HeadlessRunner.h"
#include "app/Screenshot.h"
#include "app/WindowRunner.h"
#include "engine/Scene.h"

namespace app {

int run(int argc, char** argv) {
  CLI::App cli{"tugshot: a portrait arcade game"};
  bool headless = false;
  int frames = -1;
  double seconds = -1;
  double frameTime = 1.0 / 60.0;
  cli.add_flag("--headless", headless, "Run without a window or audio device");
  auto* framesOpt = cli.add_option("--frames", frames, "Headless: frames to run")->check(CLI::NonNegativeNumber);
  cli.add_option("--seconds", seconds, "Headless: seconds of game time to run")
      ->check(CLI::NonNegativeNumber)
      ->excludes(framesOpt);
  cli.add_option("--frame-time", frameTime, "Headless: seconds per frame")->check(CLI::PositiveNumber);
  std::string screenshot;
  double at = 1.0;
  cli.add_option("--screenshot", screenshot, "Save the frame at --at seconds as PNG (540x960 headless) and exit");
  cli.add_option("--at", at, "Seconds into the run for --screenshot")->check(CLI::NonNegativeNumber);
  CLI11_PARSE(cli, argc, argv);

  engine::Scene scene("GameScene");
  engine::SceneRenderer renderer;
  buildDemoScene(scene, renderer);
  if (!headless) {
    WindowSettings window;
    window.screenshotPath = screenshot;
    window.screenshotAt = at;
    return runWindow(scene, renderer, window);
  }
  if (!screenshot.empty()) return runScreenshot(scene, renderer, screenshot, at, static_cast<float>(frameTime));
  HeadlessRunner runner(scene, static_cast<float>(frameTime));
  if (seconds >= 0) runner.runSeconds(seconds);
  else runner.runFrames(frames >= 0 ? frames : 60);
  std::printf("tugshot: ran %llu frames headless\n", static_cast<unsigned long long>(scene.time().frameCount()));
  return 0;
}

}  // namespace app
