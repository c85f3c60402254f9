#pragma once
// Fills untextured triangles with per-vertex colours straight into a 32-bit surface, blending
// each pixel once. The software renderer fills every translucent triangle through a temporary
// surface the size of its bounding box; long thin triangles (trails, feathered edges) cost it
// far more than the pixels they cover. Pixel centres inside a triangle are filled (left and top
// edges included, right ones not), so triangles sharing an edge never blend a pixel twice.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/Painter.h"

struct SDL_Surface;

namespace engine {

class SurfaceRasterizer {
 public:
  // Pixels outside `clip` (surface pixels, x0 y0 inclusive, x1 y1 exclusive) stay as they are;
  // vertex positions are offset by `origin`.
  struct Clip {
    int x0, y0, x1, y1;
  };

  // True when `surface` has a format of four bytes a pixel, one per channel (alpha optional: a
  // window's surface has none), that this can write.
  static bool supports(const SDL_Surface* surface);
  // Gradients blend with SSE2 where the CPU has it; `vectorised` false keeps to the plain
  // per-pixel blend of other CPUs, which gives the same pixels.
  static void fill(SDL_Surface* surface, Clip clip, Vec2 origin, std::span<const Vertex> vertices,
                   std::span<const int> indices, bool vectorised = true);
  // Blends `color` through a coverage picture (a byte a pixel, 255 where fully covered, rows of
  // `width`) whose top-left lands on surface pixel (x, y).
  static void blendCoverage(SDL_Surface* surface, Clip clip, int x, int y, int width, int height,
                            const std::uint8_t* coverage, Color color);
  // Where a row of a coverage picture is not clear, [begin, end), and the fully covered run inside
  // it, [solidBegin, solidEnd) (empty where none is): a disc's rows, worked out once, let blending
  // skip its clear corners and fill its solid middle.
  struct CoverageRow {
    int begin, solidBegin, solidEnd, end;
  };
  static std::vector<CoverageRow> rowsOf(const std::uint8_t* coverage, int width, int height);
  // The same as blendCoverage with the picture's rows (one per row of it) from rowsOf.
  static void blendCoverage(SDL_Surface* surface, Clip clip, int x, int y, int width, int height,
                            const std::uint8_t* coverage, std::span<const CoverageRow> rows, Color color);
  // Blends a picture of straight-alpha pixels (bytes r, g, b, a; rows of `width`) whose top-left
  // lands on surface pixel (x, y), its alpha scaled by `opacity` (0..1).
  static void blendPicture(SDL_Surface* surface, Clip clip, int x, int y, int width, int height,
                           const std::uint8_t* rgba, float opacity);
  // The same stretched over `to` (surface pixels, any position and size), sampled bilinearly;
  // a picture landing unscaled on whole pixels is copied as above.
  static void blendCoverage(SDL_Surface* surface, Clip clip, Rect to, int width, int height,
                            const std::uint8_t* coverage, Color color);
  static void blendPicture(SDL_Surface* surface, Clip clip, Rect to, int width, int height,
                           const std::uint8_t* rgba, float opacity);
};

}  // namespace engine
