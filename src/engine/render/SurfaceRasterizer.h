#pragma once
// Fills untextured triangles with per-vertex colours straight into a 32-bit surface, blending
// each pixel once. The software renderer fills every translucent triangle through a temporary
// surface the size of its bounding box; long thin triangles (trails, feathered edges) cost it
// far more than the pixels they cover. Pixel centres inside a triangle are filled (left and top
// edges included, right ones not), so triangles sharing an edge never blend a pixel twice.
#include <span>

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

  // True when `surface` has a 32-bit format with alpha this can write.
  static bool supports(const SDL_Surface* surface);
  static void fill(SDL_Surface* surface, Clip clip, Vec2 origin, std::span<const Vertex> vertices,
                   std::span<const int> indices);
};

}  // namespace engine
