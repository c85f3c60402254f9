#pragma once
// The Painter on an SDL_Renderer: a window's renderer or the software renderer of an offscreen
// picture. It draws inside a viewport (the letterboxed game area), whose top-left is (0, 0).
// Textures are uploaded on first use and kept as long as the painter; text goes through a
// TextCache.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/Painter.h"
#include "engine/render/TextCache.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

class FontLibrary;

class SdlPainter : public Painter {
 public:
  // The renderer must outlive the painter; the viewport starts as the whole output.
  SdlPainter(SDL_Renderer* renderer, FontLibrary& fonts);
  ~SdlPainter() override;
  SdlPainter(const SdlPainter&) = delete;
  SdlPainter& operator=(const SdlPainter&) = delete;

  // The surface a software renderer draws into, when the caller has it (an offscreen picture):
  // untextured triangles are then filled straight into it, far faster than the renderer does.
  void setDirectTarget(SDL_Surface* surface);

  // The part of the output drawn into, in output pixels.
  void setViewport(Rect area);
  Rect viewport() const { return viewport_; }
  // Fills the whole output, bars included.
  void clearAll(Color color);

  int width() const override;
  int height() const override;
  void drawGeometry(std::span<const Vertex> vertices, std::span<const int> indices,
                    const Texture* texture = nullptr) override;
  // From a picture per size in half pixels, up to kLargestDisc pixels of radius.
  bool drawDisc(Vec2 centre, Vec2 radii, Color color) override;
  void drawText(std::string_view utf8, float pixelSize, Color color, Rect box, TextAlign align) override;
  void drawStyledText(std::string_view utf8, float pixelSize, Color color, Rect box, TextAlign align,
                      const TextStyle& style) override;
  Vec2 measureText(std::string_view utf8, float pixelSize) override;
  Vec2 measureStyledText(std::string_view utf8, float pixelSize, const TextStyle& style) override;
  void pushClip(Rect clip) override;
  void popClip() override;

  TextCache& textCache() { return text_; }
  SDL_Renderer* renderer() const { return renderer_; }

 private:
  static constexpr float kLargestDisc = 64;

  SDL_Texture* upload(const Texture& texture);
  SDL_Texture* disc(int halfPixelsX, int halfPixelsY);
  bool fillAsRect(std::span<const Vertex> vertices, std::span<const int> indices);
  void applyClip();

  SDL_Renderer* renderer_;
  TextCache text_;
  Rect viewport_;
  std::vector<Rect> clips_;
  std::vector<SDL_Vertex> scratch_;
  SDL_Surface* direct_ = nullptr;  // not owned
  std::unordered_map<std::uint64_t, SDL_Texture*> uploads_;  // owned, by Texture::serial
  std::unordered_map<std::uint32_t, SDL_Texture*> discs_;    // owned, by radii in half pixels
};

}  // namespace engine
