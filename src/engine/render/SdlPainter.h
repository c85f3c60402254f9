#pragma once
// The Painter on an SDL_Renderer: a window's renderer or the software renderer of an offscreen
// picture. It draws inside a viewport (the letterboxed game area), whose top-left is (0, 0).
// Textures are uploaded on first use and kept as long as the painter; text goes through a
// TextCache.
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/render/Painter.h"
#include "engine/render/SurfaceRasterizer.h"
#include "engine/render/TextCache.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Window;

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
  // untextured triangles and discs are then filled straight into it, far faster than the
  // renderer does. A window's software renderer is found without it (on each clearAll).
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

  // An anti-aliased white ellipse: its coverage, and the texture made from it once one is needed.
  struct Disc {
    int width = 0, height = 0;
    std::vector<std::uint8_t> coverage;
    std::vector<SurfaceRasterizer::CoverageRow> rows;  // where each row is clear, partly or fully covered
    SDL_Texture* texture = nullptr;  // owned
  };

  // One copy of a text's picture: where (in pixels from the text) and in what colour.
  struct Layer {
    float dx, dy;
    Color color;
  };
  static std::vector<Layer> layersOf(const TextStyle& style, Color fill);
  // A text with its outline and shadow drawn once into one picture of straight-alpha pixels,
  // the text's top-left at (left, top) in it; drawn at the label's alpha.
  struct Styled {
    int width = 0, height = 0, left = 0, top = 0;
    std::vector<std::uint8_t> rgba;
    SDL_Texture* texture = nullptr;  // owned, made once one is needed
  };
  using StyledKey = std::tuple<std::string, int, bool, float, std::uint32_t, float, float, std::uint32_t, std::uint32_t>;

  SDL_Texture* upload(const Texture& texture);
  Styled& styled(std::string_view utf8, int rasterSize, const TextStyle& style, Color fill, const TextCache::Entry& e);
  Disc& disc(int halfPixelsX, int halfPixelsY);
  SDL_Texture* discTexture(Disc& d);
  bool fillAsRect(std::span<const Vertex> vertices, std::span<const int> indices);
  void applyClip();
  // The direct target's pixels that drawing may touch: the viewport and the clip.
  SurfaceRasterizer::Clip directClip() const;

  SDL_Renderer* renderer_;
  TextCache text_;
  Rect viewport_;
  std::vector<Rect> clips_;
  std::vector<SDL_Vertex> scratch_;
  SDL_Surface* direct_ = nullptr;  // not owned
  SDL_Window* window_ = nullptr;   // the window whose surface the software renderer draws into
  std::unordered_map<std::uint64_t, SDL_Texture*> uploads_;  // owned, by Texture::serial
  std::unordered_map<std::uint32_t, Disc> discs_;             // by radii in half pixels
  std::map<StyledKey, Styled> styled_;  // by text, size, face, style and colour
};

}  // namespace engine
