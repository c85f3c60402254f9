/*
 * Wraps pictures as RGBA surfaces, each with its own serial; loading from a file ends in the same
 * conversion as taking a surface.
 */
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <stdexcept>

namespace engine {

namespace {
// Atomic, so textures created on different threads still get distinct serials.
std::atomic<std::uint64_t> nextSerial{1};
}

Texture::Texture(SDL_Surface* surface) : surface_(surface), serial_(nextSerial++) {}

Texture::~Texture() { SDL_FreeSurface(surface_); }

// Takes ownership of the surface: it is freed even when conversion fails, so callers must not use
// it afterwards.
std::unique_ptr<Texture> Texture::fromSurface(SDL_Surface* surface, const std::string& what) {
  if (!surface) throw std::runtime_error(what + ": no picture: " + SDL_GetError());
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (!rgba) throw std::runtime_error(what + ": cannot convert to RGBA: " + SDL_GetError());
  return std::unique_ptr<Texture>(new Texture(rgba));
}

std::unique_ptr<Texture> Texture::fromFile(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) throw std::runtime_error(path + ": cannot load picture: " + IMG_GetError());
  return fromSurface(loaded, path);
}

int Texture::width() const { return surface_->w; }
int Texture::height() const { return surface_->h; }

}  // namespace engine
