#pragma once
// What UI and world renderers draw through. Screen pixels, origin at the top-left, y down.
// The real implementation draws with SDL_Renderer (on a window or offscreen); tests use fakes.
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace engine {

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
};

struct Vertex {
  Vec2 position;  // pixels
  Color color;
  Vec2 uv{0, 0};
};

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// How a text is set beyond its size and colour: in the display face (titles, big numbers), with
// an outline around its letters and a drop shadow under it (widths and offsets in pixels; a
// transparent colour draws none).
struct TextStyle {
  bool display = false;
  float outline = 0;
  Color outlineColor{0, 0, 0, 0};
  Vec2 shadowOffset{0, 0};  // y down
  Color shadowColor{0, 0, 0, 0};
};

class Texture;  // owned by the painter's implementation; a sprite points at one

// A named picture: a texture and the part of it that is the sprite, in pixels.
struct Sprite {
  const Texture* texture = nullptr;
  int width = 0, height = 0;
  std::string name;  // what the picture shows, e.g. a flag's country
};

class Painter {
 public:
  virtual ~Painter() = default;
  virtual int width() const = 0;
  virtual int height() const = 0;

  // Indexed triangles with per-vertex colour; `texture` may be null.
  virtual void drawGeometry(std::span<const Vertex> vertices, std::span<const int> indices,
                            const Texture* texture = nullptr) = 0;
  // A filled ellipse with its axes along the screen's, drawn from a cached anti-aliased picture
  // where the painter keeps those; false, drawing nothing, where it does not (the caller then
  // draws the shape as geometry).
  virtual bool drawDisc(Vec2 centre, Vec2 radii, Color color) {
    (void)centre, (void)radii, (void)color;
    return false;
  }
  // UTF-8 text laid out inside `box` with `align`; `pixelSize` is the font's pixel height.
  virtual void drawText(std::string_view utf8, float pixelSize, Color color, Rect box, TextAlign align) = 0;
  // The same with a style; a painter without styles draws the plain text.
  virtual void drawStyledText(std::string_view utf8, float pixelSize, Color color, Rect box, TextAlign align,
                              const TextStyle& style) {
    (void)style;
    drawText(utf8, pixelSize, color, box, align);
  }
  // Width and height in pixels that drawText would take for one line.
  virtual Vec2 measureText(std::string_view utf8, float pixelSize) = 0;
  // The same for drawStyledText: in the style's face, with the outline around the letters.
  virtual Vec2 measureStyledText(std::string_view utf8, float pixelSize, const TextStyle& style) {
    return measureText(utf8, pixelSize) + Vec2(2 * style.outline, 2 * style.outline);
  }
  // Clipping for scroll views; nested clips intersect.
  virtual void pushClip(Rect clip) = 0;
  virtual void popClip() = 0;
};

}  // namespace engine
