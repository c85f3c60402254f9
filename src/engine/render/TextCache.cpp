/*
 * Turns text into white textures, each with a byte-per-pixel alpha copy, and keeps them in a map
 * keyed by string, pixel size and face. A lookup answers from the map or rasterises through
 * SDL_ttf, evicting one entry first when the map is full. A counter bumped on each lookup orders
 * entries by use. Measuring reads font metrics alone and leaves the map untouched.
 */
#include "engine/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <stdexcept>

#include "engine/render/FontLibrary.h"

namespace engine {

namespace {

// The alpha of each pixel of a rasterised text.
std::vector<std::uint8_t> coverageOf(SDL_Surface* surface) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h));
  SDL_LockSurface(surface);
  for (int y = 0; y < surface->h; ++y) {
    // Rows are stepped by pitch, in bytes, because a surface may pad them; the output is packed at
    // w bytes a row.
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < surface->w; ++x) {
      Uint8 r = 0, g = 0, b = 0, a = 0;
      SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[x], surface->format, &r, &g, &b, &a);
      out[static_cast<std::size_t>(y * surface->w + x)] = a;
    }
  }
  SDL_UnlockSurface(surface);
  return out;
}

}  // namespace

// The renderer and fonts are held, not owned, and must outlive the cache, whose destructor still
// destroys textures.
TextCache::TextCache(SDL_Renderer* renderer, FontLibrary& fonts, size_t capacity)
    : renderer_(renderer), fonts_(fonts), capacity_(std::max<size_t>(capacity, 1)) {}

TextCache::~TextCache() { clear(); }

void TextCache::clear() {
  for (auto& [key, e] : entries_)
    if (e.texture) SDL_DestroyTexture(e.texture);
  entries_.clear();
}

void TextCache::evictOldest() {
  // Scans the whole map, a cost paid only on a miss with a full cache.
  auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                 [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
  if (oldest == entries_.end()) return;
  if (oldest->second.texture) SDL_DestroyTexture(oldest->second.texture);
  entries_.erase(oldest);
}

// The returned reference lasts until a later call evicts that entry or clear() runs; other
// insertions don't move map nodes.
const TextCache::Entry& TextCache::get(std::string_view utf8, int pixelSize, bool display) {
  ++clock_;
  auto key = std::make_tuple(std::string(utf8), pixelSize, display);
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastUse = clock_;
    return it->second;
  }
  if (entries_.size() >= capacity_) evictOldest();

  Entry entry;
  entry.lastUse = clock_;
  TTF_Font* font = fonts_.font(pixelSize, display);
  const std::string& text = std::get<0>(key);
  // An empty string gives SDL_ttf nothing to render, so its entry keeps one line's height, zero
  // width and a null texture.
  if (utf8.empty()) {
    entry.height = TTF_FontHeight(font);
  } else {
    const SDL_Color white{255, 255, 255, 255};
    // The wrapped call with width 0 breaks only at newlines; the plain call draws a single line.
    const bool multiline = utf8.find('\n') != std::string_view::npos;
    SDL_Surface* surface = multiline ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, 0)
                                     : TTF_RenderUTF8_Blended(font, text.c_str(), white);
    if (!surface) throw std::runtime_error("cannot rasterise text \"" + text + "\": " + TTF_GetError());
    entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    entry.width = surface->w;
    entry.height = surface->h;
    entry.coverage = coverageOf(surface);
    SDL_FreeSurface(surface);
    if (!entry.texture) throw std::runtime_error(std::string("cannot upload text texture: ") + SDL_GetError());
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    ++rasterisations_;
  }
  return entries_.emplace(std::move(key), entry).first->second;
}

Vec2 TextCache::measure(std::string_view utf8, int pixelSize, bool display) {
  TTF_Font* font = fonts_.font(pixelSize, display);
  const int lineHeight = TTF_FontHeight(font);
  int width = 0, lines = 0;
  size_t start = 0;
  std::string line;
  while (true) {
    const size_t end = utf8.find('\n', start);
    // Copied because SDL_ttf needs a terminated string. "ab\n" counts two lines, and an empty
    // string counts one of zero width.
    line.assign(utf8.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    int w = 0, h = 0;
    if (!line.empty()) TTF_SizeUTF8(font, line.c_str(), &w, &h);
    width = std::max(width, w);
    ++lines;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return {static_cast<float>(width), static_cast<float>(lines * lineHeight)};
}

}  // namespace engine
