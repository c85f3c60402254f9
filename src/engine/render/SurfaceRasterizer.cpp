#include "engine/render/SurfaceRasterizer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

struct Channels {
  int r, g, b, a;  // bit shifts
};

// std::ceil without the library call, for values well inside the int range.
int ceilToInt(float v) {
  const float c = std::clamp(v, -1e6f, 1e6f);
  const int i = static_cast<int>(c);
  return i + (static_cast<float>(i) < c ? 1 : 0);
}

std::int32_t toFixed(float v) { return static_cast<std::int32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f * 65536.0f + 32768.0f); }
std::uint32_t level(std::int32_t fixed) { return static_cast<std::uint32_t>(std::clamp(fixed >> 16, 0, 255)); }

// Source over destination with source alpha `a` (0..255), as the renderer's blend mode does.
std::uint32_t blend(std::uint32_t d, const Channels& ch, std::uint32_t r, std::uint32_t g, std::uint32_t b,
                    std::uint32_t a) {
  const std::uint32_t sa = a + (a >> 7), keep = 256 - sa;
  const auto mix = [&](std::uint32_t src, int shift) {
    return ((src * sa + ((d >> shift) & 0xffu) * keep) >> 8) << shift;
  };
  const std::uint32_t da = (d >> ch.a) & 0xffu;
  return mix(r, ch.r) | mix(g, ch.g) | mix(b, ch.b) | ((a * 256 + da * keep) >> 8) << ch.a;
}

void fillFlat(std::uint32_t* row, int count, const Channels& ch, glm::vec4 c) {
  const std::uint32_t r = level(toFixed(c.r)), g = level(toFixed(c.g)), b = level(toFixed(c.b)), a = level(toFixed(c.a));
  if (a == 0) return;
  if (a == 255) {
    std::fill(row, row + count, r << ch.r | g << ch.g | b << ch.b | 255u << ch.a);
    return;
  }
  for (int i = 0; i < count; ++i) row[i] = blend(row[i], ch, r, g, b, a);
}

void fillTriangle(SDL_Surface* s, const Channels& ch, SurfaceRasterizer::Clip clip, const Vertex& v0, const Vertex& v1,
                  const Vertex& v2, Vec2 origin) {
  const Vec2 p0 = v0.position + origin, p1 = v1.position + origin, p2 = v2.position + origin;
  const float area = (p1.x - p0.x) * (p2.y - p0.y) - (p1.y - p0.y) * (p2.x - p0.x);
  if (!(std::abs(area) > 1e-6f)) return;
  const int y0 = std::max(clip.y0, ceilToInt(std::min({p0.y, p1.y, p2.y}) - 0.5f));
  const int y1 = std::min(clip.y1, ceilToInt(std::max({p0.y, p1.y, p2.y}) - 0.5f));
  if (y0 >= y1) return;
  // Colour as a linear function of the pixel centre: c = c0 + dx * (x - p0.x) + dy * (y - p0.y).
  const glm::vec4 c0(v0.color.r, v0.color.g, v0.color.b, v0.color.a);
  const glm::vec4 c1(v1.color.r, v1.color.g, v1.color.b, v1.color.a);
  const glm::vec4 c2(v2.color.r, v2.color.g, v2.color.b, v2.color.a);
  const glm::vec4 dx = ((c1 - c0) * (p2.y - p0.y) - (c2 - c0) * (p1.y - p0.y)) / area;
  const glm::vec4 dy = ((c2 - c0) * (p1.x - p0.x) - (c1 - c0) * (p2.x - p0.x)) / area;
  const bool flat = dx == glm::vec4(0) && dy == glm::vec4(0);
  // Each edge a -> b bounds the rows on one side: x >= x(y) for a left edge, x < x(y) for a
  // right one, with x(y) = at + slope * y. An edge along a row bounds nothing (the rows lie
  // between it and the opposite corner).
  const float sign = area > 0 ? 1.0f : -1.0f;
  const Vec2 pts[3] = {p0, p1, p2};
  struct Bound {
    float at, slope;
  };
  Bound lefts[3], rights[3];
  int leftCount = 0, rightCount = 0;
  for (int e = 0; e < 3; ++e) {
    const Vec2 a = pts[e], b = pts[(e + 1) % 3];
    // Inside where sign * cross(b - a, p - a) >= 0, i.e. k * x + m(y) >= 0.
    const float k = -sign * (b.y - a.y);
    if (k == 0) continue;  // along a row: the other two edges bound those rows
    const float slope = -sign * (b.x - a.x) / k;
    const Bound bound{-(sign * ((b.y - a.y) * a.x - (b.x - a.x) * a.y)) / k, slope};
    if (k > 0) lefts[leftCount++] = bound;
    else rights[rightCount++] = bound;
  }
  if (leftCount == 0 || rightCount == 0) return;
  for (int y = y0; y < y1; ++y) {
    const float yc = static_cast<float>(y) + 0.5f;
    float left = lefts[0].at + lefts[0].slope * yc, right = rights[0].at + rights[0].slope * yc;
    for (int i = 1; i < leftCount; ++i) left = std::max(left, lefts[i].at + lefts[i].slope * yc);
    for (int i = 1; i < rightCount; ++i) right = std::min(right, rights[i].at + rights[i].slope * yc);
    if (!(left < right)) continue;
    const int xa = std::max(clip.x0, ceilToInt(left - 0.5f));
    const int xb = std::min(clip.x1, ceilToInt(right - 0.5f));
    if (xa >= xb) continue;
    const glm::vec4 c = c0 + dx * (static_cast<float>(xa) + 0.5f - p0.x) + dy * (yc - p0.y);
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch) + xa;
    if (flat) {
      fillFlat(row, xb - xa, ch, c);
      continue;
    }
    // Channels in 8.16 fixed point, stepped along the row.
    std::int32_t v[4], step[4];
    for (int i = 0; i < 4; ++i) {
      v[i] = toFixed(c[i]);
      step[i] = static_cast<std::int32_t>(dx[i] * 255.0f * 65536.0f);
    }
    for (int x = xa; x < xb; ++x, ++row) {
      const std::uint32_t a = level(v[3]);
      if (a > 0) *row = blend(*row, ch, level(v[0]), level(v[1]), level(v[2]), a);
      for (int i = 0; i < 4; ++i) v[i] += step[i];
    }
  }
}

}  // namespace

bool SurfaceRasterizer::supports(const SDL_Surface* surface) {
  if (!surface || !surface->format) return false;
  const SDL_PixelFormat& f = *surface->format;
  return f.BytesPerPixel == 4 && f.Amask != 0 && !SDL_MUSTLOCK(surface);
}

void SurfaceRasterizer::fill(SDL_Surface* surface, Clip clip, Vec2 origin, std::span<const Vertex> vertices,
                             std::span<const int> indices) {
  const SDL_PixelFormat& f = *surface->format;
  const Channels ch{f.Rshift, f.Gshift, f.Bshift, f.Ashift};
  clip = {std::max(clip.x0, 0), std::max(clip.y0, 0), std::min(clip.x1, surface->w), std::min(clip.y1, surface->h)};
  if (clip.x0 >= clip.x1 || clip.y0 >= clip.y1) return;
  const int count = static_cast<int>(vertices.size());
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    const int a = indices[t], b = indices[t + 1], c = indices[t + 2];
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
    fillTriangle(surface, ch, clip, vertices[a], vertices[b], vertices[c], origin);
  }
}

}  // namespace engine
