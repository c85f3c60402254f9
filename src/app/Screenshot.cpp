/*
 * Draws a scene or a stage into an offscreen picture and writes it as PNG, and offers a headless
 * route that first runs the game forward to the wanted moment. Each save builds its own fonts and
 * target and lets exceptions out; runScreenshot turns those of the save into a message and exit
 * code 1.
 */
#include "app/Screenshot.h"

#include <cstdio>
#include <stdexcept>

#include "app/HeadlessRunner.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/OffscreenTarget.h"

namespace app {

void saveScreenshot(engine::Scene& scene, engine::SceneRenderer& renderer, const std::string& path, int width,
                    int height, const std::string& fontPath) {
  engine::FontLibrary fonts(engine::FontLibrary::locate(fontPath), engine::FontLibrary::locateDisplay());
  engine::OffscreenTarget target(width, height, fonts);
  target.render(scene, renderer);
  target.savePng(path);
}

void saveScreenshot(engine::Stage& stage, engine::SceneRenderer& renderer, const std::string& path, int width,
                    int height, const std::string& fontPath) {
  engine::FontLibrary fonts(engine::FontLibrary::locate(fontPath), engine::FontLibrary::locateDisplay());
  engine::OffscreenTarget target(width, height, fonts);
  target.render(stage, renderer);
  target.savePng(path);
}

int runScreenshot(engine::Stage& stage, engine::SceneRenderer& renderer, const std::string& path, double atSeconds,
                  float frameTime, int width, int height, const std::string& fontPath) {
  // The size is set before the first frame, so the frames leading up to the picture run with the
  // same dimensions it is drawn at.
  stage.scene().input().setScreenSize(width, height);
  HeadlessRunner(stage, frameTime).runSeconds(atSeconds);
  // Only the saving is guarded: an exception thrown by the frames run above leaves this function.
  try {
    saveScreenshot(stage, renderer, path, width, height, fontPath);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tugshot: screenshot failed: %s\n", e.what());
    return 1;
  }
  std::printf("tugshot: saved %s (%dx%d at %.2f s, frame %llu)\n", path.c_str(), width, height,
              atSeconds, static_cast<unsigned long long>(stage.scene().time().frameCount()));
  return 0;
}

}  // namespace app
