#pragma once
// A picture held in memory (RGBA pixels), independent of any renderer: it can be loaded before a
// window exists and drawn by any SdlPainter, which uploads it to its renderer on first use.
#include <cstdint>
#include <memory>
#include <string>

struct SDL_Surface;

namespace engine {

class Texture {
 public:
  // Loads a PNG (or any format the image library reads); throws naming the file on failure.
  static std::unique_ptr<Texture> fromFile(const std::string& path);
  // Takes a surface of any pixel format (converted to RGBA); throws if it is null.
  static std::unique_ptr<Texture> fromSurface(SDL_Surface* surface, const std::string& what);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const;
  int height() const;
  SDL_Surface* surface() const { return surface_; }
  // Never reused, so a painter's upload cache cannot confuse two textures.
  std::uint64_t serial() const { return serial_; }

 private:
  explicit Texture(SDL_Surface* surface);
  SDL_Surface* surface_;  // owned, freed in the destructor
  std::uint64_t serial_;
};

}  // namespace engine
