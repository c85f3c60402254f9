#pragma once
// A picture in memory drawn by the software renderer, with the same painter and scene renderer
// as a window: for screenshots, tests and benchmarks. No display is needed.
#include <memory>
#include <string>

#include "engine/render/SdlPainter.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace engine {

class FontLibrary;
class Scene;
class Stage;
class SceneRenderer;

class OffscreenTarget {
 public:
  // Throws naming the size when the picture or its renderer cannot be made.
  OffscreenTarget(int width, int height, FontLibrary& fonts);
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  int width() const;
  int height() const;
  SdlPainter& painter() { return *painter_; }

  // Draws one frame of the scene into the picture.
  void render(Scene& scene, SceneRenderer& renderer);
  // Draws one frame of the stage: its scene and its foreground over it.
  void render(Stage& stage, SceneRenderer& renderer);
  // The colour at a pixel, top-left origin.
  Color pixel(int x, int y) const;
  // Writes the picture as PNG; throws naming the file on failure.
  void savePng(const std::string& path) const;

 private:
  SDL_Surface* surface_ = nullptr;    // owned
  SDL_Renderer* renderer_ = nullptr;  // owned
  std::unique_ptr<SdlPainter> painter_;
};

}  // namespace engine
