/*
 * Draws scenes into an SDL surface in memory through a software renderer and a painter bound to
 * it. The constructor builds surface, renderer and painter in that order, and the destructor takes
 * them down in reverse because each uses the one before. After a render call the surface holds the
 * frame, ready for pixel and savePng.
 */
#include "engine/render/OffscreenTarget.h"

#include <SDL.h>
#include <SDL_image.h>

#include <stdexcept>

#include "engine/render/SceneRenderer.h"

namespace engine {

OffscreenTarget::OffscreenTarget(int width, int height, FontLibrary& fonts) {
  const std::string what = "offscreen picture " + std::to_string(width) + "x" + std::to_string(height);
  if (width <= 0 || height <= 0) throw std::runtime_error(what + ": size must be positive");
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface_) throw std::runtime_error(what + ": " + SDL_GetError());
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    // The destructor does not run when a constructor throws, so the surface is freed by hand.
    SDL_FreeSurface(surface_);
    throw std::runtime_error(what + ": no software renderer: " + SDL_GetError());
  }
  painter_ = std::make_unique<SdlPainter>(renderer_, fonts);
  painter_->setDirectTarget(surface_);
}

OffscreenTarget::~OffscreenTarget() {
  painter_.reset();  // its textures belong to the renderer
  SDL_DestroyRenderer(renderer_);
  SDL_FreeSurface(surface_);
}

int OffscreenTarget::width() const { return surface_->w; }
int OffscreenTarget::height() const { return surface_->h; }

// The scene renderer covers every pixel with opaque colour, so the picture is not cleared first.
void OffscreenTarget::render(Scene& scene, SceneRenderer& renderer) {
  renderer.render(scene, *painter_);
  // SDL may queue drawing commands; presenting flushes them, so the surface holds the whole frame
  // when this returns.
  SDL_RenderPresent(renderer_);
}

void OffscreenTarget::render(Stage& stage, SceneRenderer& renderer) {
  renderer.render(stage, *painter_);
  SDL_RenderPresent(renderer_);
}

Color OffscreenTarget::pixel(int x, int y) const {
  // Outside the picture the answer is transparent black rather than an error.
  if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return Color{0, 0, 0, 0};
  // The pitch is the row length in bytes and may include padding, so rows are stepped by it and
  // not by 4 * width. With a pitch of 40, pixel (2, 1) starts at byte 48.
  const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
  const Uint8* p = row + 4 * x;  // RGBA32 is byte order R, G, B, A on every machine
  return Color::rgb(p[0], p[1], p[2], p[3]);
}

void OffscreenTarget::savePng(const std::string& path) const {
  if (IMG_SavePNG(surface_, path.c_str()) != 0)
    throw std::runtime_error(path + ": cannot write PNG: " + IMG_GetError());
}

}  // namespace engine
