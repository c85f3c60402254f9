#pragma once
// Rasterised text for one renderer: each (string, pixel size) is rasterised once, in white, and
// kept as a texture; the painter tints it to the colour and alpha asked for, so colour changes
// and fades cost no rasterisation. Least recently used entries go when the cache is full.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class FontLibrary;

class TextCache {
 public:
  struct Entry {
    SDL_Texture* texture = nullptr;  // owned by the cache; null for empty text
    int width = 0, height = 0;
    std::vector<std::uint8_t> coverage;  // a byte a pixel, rows of `width`: the texture's alpha
    std::uint64_t lastUse = 0;
  };

  TextCache(SDL_Renderer* renderer, FontLibrary& fonts, size_t capacity = 1024);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The texture of `utf8` at `pixelSize` in the body or the display face, rasterised now if it
  // is not cached.
  const Entry& get(std::string_view utf8, int pixelSize, bool display = false);
  // Size of the text without rasterising it (lines split at '\n').
  Vec2 measure(std::string_view utf8, int pixelSize, bool display = false);

  size_t size() const { return entries_.size(); }
  // How many times text was rasterised since the cache was made.
  std::uint64_t rasterisations() const { return rasterisations_; }
  void clear();

 private:
  void evictOldest();

  SDL_Renderer* renderer_;
  FontLibrary& fonts_;
  size_t capacity_;
  std::map<std::tuple<std::string, int, bool>, Entry, std::less<>> entries_;
  std::uint64_t clock_ = 0;
  std::uint64_t rasterisations_ = 0;
};

}  // namespace engine
