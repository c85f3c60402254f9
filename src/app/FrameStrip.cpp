/*
 * Renders one scene at several moments of a single run and joins the pictures into one PNG. The
 * times are sorted so that the runner only has to move forward, and the same offscreen target is
 * reused: each frame is rendered, shrunk into its column and then overwritten by the next. A
 * failure thrown along the way, from fonts to saving, ends in a message and exit code 1.
 */
#include "app/FrameStrip.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "app/HeadlessRunner.h"
#include "app/Screenshot.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/OffscreenTarget.h"

namespace app {

namespace {

constexpr int kGap = 6;

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Copies `frame` into the strip at column `index`, averaging each 2 x 2 block of pixels.
void placeHalfSize(const engine::OffscreenTarget& frame, SDL_Surface& strip, int index) {
  const int w = frame.width() / 2, h = frame.height() / 2;
  // Each column takes a picture and one gap, after a first gap at the left: column 2 starts at 6 +
  // 2 * (w + 6).
  const int left = kGap + index * (w + kGap);
  auto* pixels = static_cast<Uint8*>(strip.pixels);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float r = 0, g = 0, b = 0;
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
          const engine::Color c = frame.pixel(2 * x + dx, 2 * y + dy);
          r += c.r, g += c.g, b += c.b;
        }
      // The pitch counts bytes, so the row is found before the cast to 32-bit pixels. Each sum
      // holds four samples, hence 63.75, which is 255 / 4: four samples of 1 give 255.
      auto* p = reinterpret_cast<Uint32*>(pixels + (kGap + y) * strip.pitch) + left + x;
      *p = SDL_MapRGBA(strip.format, static_cast<Uint8>(r * 63.75f), static_cast<Uint8>(g * 63.75f),
                       static_cast<Uint8>(b * 63.75f), 255);
    }
  }
}

}  // namespace

int runFrameStrip(engine::Scene& scene, engine::SceneRenderer& renderer, const std::string& path,
                  std::vector<double> atSeconds, float frameTime, const std::string& fontPath) {
  std::sort(atSeconds.begin(), atSeconds.end());
  scene.input().setScreenSize(kScreenshotWidth, kScreenshotHeight);
  try {
    engine::FontLibrary fonts(engine::FontLibrary::locate(fontPath), engine::FontLibrary::locateDisplay());
    engine::OffscreenTarget frame(kScreenshotWidth, kScreenshotHeight, fonts);
    const int count = static_cast<int>(atSeconds.size());
    const int w = kScreenshotWidth / 2, h = kScreenshotHeight / 2;
    SurfacePtr strip(SDL_CreateRGBSurfaceWithFormat(0, kGap + count * (w + kGap), h + 2 * kGap, 32, SDL_PIXELFORMAT_RGBA32),
                     &SDL_FreeSurface);
    if (!strip) throw std::runtime_error(std::string("cannot make the strip's picture: ") + SDL_GetError());
    SDL_FillRect(strip.get(), nullptr, SDL_MapRGBA(strip->format, 17, 17, 17, 255));
    HeadlessRunner runner(scene, frameTime);
    for (int i = 0; i < count; ++i) {
      // Counted from the start of the run, so rounding does not add up between pictures. Two times
      // that fall on the same frame give the same picture twice, and time 0 shows the scene before
      // any frame has run.
      const std::uint64_t target = HeadlessRunner::framesFor(atSeconds[static_cast<size_t>(i)], frameTime);
      if (target > runner.framesRun()) runner.runFrames(target - runner.framesRun());
      frame.render(scene, renderer);
      placeHalfSize(frame, *strip, i);
    }
    if (IMG_SavePNG(strip.get(), path.c_str()) != 0) throw std::runtime_error(path + ": cannot write PNG: " + IMG_GetError());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tugshot: strip failed: %s\n", e.what());
    return 1;
  }
  std::printf("tugshot: saved %s (%zu frames)\n", path.c_str(), atSeconds.size());
  return 0;
}

}  // namespace app
