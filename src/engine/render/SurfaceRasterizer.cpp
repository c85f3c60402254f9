

#include "engine/render/SurfaceRasterizer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <vector>

namespace engine {

namespace {

struct Channels {
  int r, g, b;          // bit shifts
  std::uint32_t alpha;  // the alpha mask; 0 for a surface without alpha (a window's)
};

Channels channelsOf(const SDL_PixelFormat& f) { return {f.Rshift, f.Gshift, f.Bshift, f.Amask}; }

// std::ceil without the library call, for values well inside the int range.
int ceilToInt(float v) {
  const float c = std::clamp(v, -1e6f, 1e6f);
  const int i = static_cast<int>(c);
  return i + (static_cast<float>(i) < c ? 1 : 0);
}

std::int32_t toFixed(float v) { return static_cast<std::int32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f * 65536.0f + 32768.0f); }
std::uint32_t level(std::int32_t fixed) { return static_cast<std::uint32_t>(std::clamp(fixed >> 16, 0, 255)); }

// A pixel of the surface's format; its alpha byte (where it has one) is opaque.
std::uint32_t pack(const Channels& ch, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return r << ch.r | g << ch.g | b << ch.b | ch.alpha;
}

// Source over destination with source alpha `a` (0..255), as the renderer's blend mode does, two
// channels a multiply: `even` holds the source's bytes 0 and 2 in its bytes 0 and 2, `odd` its
// bytes 1 and 3. The destination's alpha moves towards opaque as much as its colour moves
// towards the source's.
inline std::uint32_t blendSplit(std::uint32_t d, std::uint32_t even, std::uint32_t odd, std::uint32_t a) {
  const std::uint32_t sa = a + (a >> 7), keep = 256 - sa;
  return ((even * sa + (d & 0x00ff00ffu) * keep) >> 8 & 0x00ff00ffu) |
         ((odd * sa + ((d >> 8) & 0x00ff00ffu) * keep) & 0xff00ff00u);
}

inline std::uint32_t blend(std::uint32_t d, std::uint32_t src, std::uint32_t a) {
  return blendSplit(d, src & 0x00ff00ffu, (src >> 8) & 0x00ff00ffu, a);
}

// The picture is larger than a core's cache, and a shape's rows each land on another line of it:
// asking for the line a few rows ahead while this one is blended hides most of the wait for it.
constexpr int kAhead = 8;
inline void prefetch(const void* p) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(p, 1);
#else
  (void)p;
#endif
}

// Channel values in 8.16 fixed point, 255 and the largest fraction at most.
constexpr std::int64_t kTop = 0xffffff;
std::uint32_t byteOf(std::int64_t fixed) { return static_cast<std::uint32_t>(std::clamp<std::int64_t>(fixed, 0, kTop) >> 16); }

// One colour for the whole row: v[0..3] the pixel's bytes 0 to 3, v[4] the alpha.
void fillFlat(std::uint32_t* row, int count, const std::int64_t v[5]) {
  const std::uint32_t a = byteOf(v[4]);
  if (a == 0) return;
  const std::uint32_t src = byteOf(v[0]) | byteOf(v[1]) << 8 | byteOf(v[2]) << 16 | byteOf(v[3]) << 24;
  if (a == 255) {
    std::fill(row, row + count, src);
    return;
  }
  // The source's share is the same for every pixel of the row.
  const std::uint32_t sa = a + (a >> 7), keep = 256 - sa;
  const std::uint32_t evenSrc = (src & 0x00ff00ffu) * sa, oddSrc = ((src >> 8) & 0x00ff00ffu) * sa;
  for (int i = 0; i < count; ++i) {
    const std::uint32_t d = row[i];
    row[i] = ((evenSrc + (d & 0x00ff00ffu) * keep) >> 8 & 0x00ff00ffu) |
             ((oddSrc + ((d >> 8) & 0x00ff00ffu) * keep) & 0xff00ff00u);
  }
}

// A row whose colour changes along it: values as for fillFlat, each moved by its step a pixel.
// Without kClamp every value must stay in range; they and their steps then fit 32 bits.
template <class T, bool kClamp>
void blendRow(std::uint32_t* row, int count, const std::int64_t from[5], const std::int64_t by[5]) {
  T v[5], step[5];
  for (int k = 0; k < 5; ++k) v[k] = static_cast<T>(from[k]), step[k] = static_cast<T>(by[k]);
  const auto at = [](T x) { return kClamp ? byteOf(x) : static_cast<std::uint32_t>(x >> 16); };
  for (int i = 0; i < count; ++i, ++row) {
    const std::uint32_t a = at(v[4]);
    if (a > 0) *row = blendSplit(*row, at(v[0]) | at(v[2]) << 16, at(v[1]) | at(v[3]) << 16, a);
    for (int k = 0; k < 5; ++k) v[k] += step[k];
  }
}

#if defined(__SSE2__)
// blendRow<std::int32_t, false> with the four bytes of a pixel side by side in one register,
// blended in 16 bits a channel: the same arithmetic, so the same pixels, in about half the steps.
void blendRowVector(std::uint32_t* row, int count, const std::int64_t from[5], const std::int64_t by[5]) {
  __m128i v = _mm_setr_epi32(static_cast<std::int32_t>(from[0]), static_cast<std::int32_t>(from[1]),
                             static_cast<std::int32_t>(from[2]), static_cast<std::int32_t>(from[3]));
  const __m128i step = _mm_setr_epi32(static_cast<std::int32_t>(by[0]), static_cast<std::int32_t>(by[1]),
                                      static_cast<std::int32_t>(by[2]), static_cast<std::int32_t>(by[3]));
  std::int32_t alpha = static_cast<std::int32_t>(from[4]);
  const std::int32_t alphaStep = static_cast<std::int32_t>(by[4]);
  const __m128i zero = _mm_setzero_si128();
  for (int i = 0; i < count; ++i, ++row) {
    const std::uint32_t a = static_cast<std::uint32_t>(alpha >> 16);
    if (a > 0) {
      const std::uint32_t sa = a + (a >> 7), keep = 256 - sa;
      const __m128i src = _mm_packs_epi32(_mm_srli_epi32(v, 16), zero);  // the bytes, 16 bits each
      const __m128i dst = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(*row)), zero);
      const __m128i mixed = _mm_add_epi16(_mm_mullo_epi16(src, _mm_set1_epi16(static_cast<short>(sa))),
                                          _mm_mullo_epi16(dst, _mm_set1_epi16(static_cast<short>(keep))));
      *row = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_srli_epi16(mixed, 8), zero)));
    }
    v = _mm_add_epi32(v, step);
    alpha += alphaStep;
  }
}
#endif

// The colour of a triangle as a linear function of the pixel: value = base + stepX * x + stepY * y
// at the centre of pixel (x, y), per byte of the surface's pixels (a colour channel, or the
// alpha byte's opaque constant) and for the alpha, in 8.16 fixed point.
struct Plane {
  std::int64_t base[5], stepX[5], stepY[5];
  glm::dvec4 at0, dx, dy;  // the same in colours (0..1), from the first corner
  Vec2 p0;

  Plane(const Channels& ch, const Vec2 p[3], const Color* c[3], double area) : p0(p[0]) {
    const glm::dvec4 c0(c[0]->r, c[0]->g, c[0]->b, c[0]->a), c1(c[1]->r, c[1]->g, c[1]->b, c[1]->a),
        c2(c[2]->r, c[2]->g, c[2]->b, c[2]->a);
    at0 = c0;
    dx = ((c1 - c0) * double(p[2].y - p[0].y) - (c2 - c0) * double(p[1].y - p[0].y)) / area;
    dy = ((c2 - c0) * double(p[1].x - p[0].x) - (c1 - c0) * double(p[2].x - p[0].x)) / area;
    const glm::dvec4 atOrigin = c0 + dx * (0.5 - double(p[0].x)) + dy * (0.5 - double(p[0].y));
    static constexpr double kScale = 255.0 * 65536.0, kLimit = 1e15;
    const auto fixed = [](double v) { return static_cast<std::int64_t>(std::clamp(v * kScale, -kLimit, kLimit)); };
    int channel[4] = {-1, -1, -1, -1};  // which colour channel each byte holds
    channel[ch.r / 8] = 0, channel[ch.g / 8] = 1, channel[ch.b / 8] = 2;
    for (int k = 0; k < 5; ++k) {
      const int i = k == 4 ? 3 : channel[k];
      if (i < 0) {
        base[k] = static_cast<std::int64_t>(ch.alpha >> (8 * k) & 0xffu) << 16, stepX[k] = stepY[k] = 0;
        continue;
      }
      base[k] = fixed(atOrigin[i]) + 32768;  // rounds to the nearest level
      stepX[k] = fixed(dx[i]);
      stepY[k] = fixed(dy[i]);
    }
  }

  // Whether `c` is what the plane gives at `p`, to well under a level.
  bool holds(Vec2 p, const Color& c) const {
    const glm::dvec4 v = at0 + dx * double(p.x - p0.x) + dy * double(p.y - p0.y);
    constexpr double kLevel = 2.0 / 255.0;
    return std::abs(v.r - c.r) < kLevel && std::abs(v.g - c.g) < kLevel && std::abs(v.b - c.b) < kLevel &&
           std::abs(v.a - c.a) < kLevel;
  }
};

double cross(Vec2 o, Vec2 a, Vec2 b) { return double(a.x - o.x) * (b.y - o.y) - double(a.y - o.y) * (b.x - o.x); }

// Fills a convex polygon of 3 or 4 corners (in either winding) in one pass over its rows.
void fillConvex(SDL_Surface* s, SurfaceRasterizer::Clip clip, const Vec2* p, int n, const Plane& plane, bool vectorised) {
#if !defined(__SSE2__)
  (void)vectorised;
#endif
  // Each edge that is not along a row, from its upper end, so polygons sharing it agree on it.
  struct Edge {
    float y0, y1, x0, slope;
  };
  Edge edges[4];
  int count = 0;
  float top = p[0].y, bottom = p[0].y;
  for (int i = 0; i < n; ++i) {
    Vec2 a = p[i], b = p[(i + 1) % n];
    top = std::min(top, a.y), bottom = std::max(bottom, a.y);
    if (a.y == b.y) continue;
    if (b.y < a.y) std::swap(a, b);
    edges[count++] = {a.y, b.y, a.x, (b.x - a.x) / (b.y - a.y)};
  }
  const int y0 = std::max(clip.y0, ceilToInt(top - 0.5f));
  const int y1 = std::min(clip.y1, ceilToInt(bottom - 0.5f));
  // One colour along each row (flat shapes, top-to-bottom gradients): rows are filled, not stepped.
  const bool rowFlat = plane.stepX[0] == 0 && plane.stepX[1] == 0 && plane.stepX[2] == 0 && plane.stepX[3] == 0 &&
                       plane.stepX[4] == 0;
  // The values at pixel centres inside the polygon lie between those at its corners; with those
  // in range (by a margin for centres a rounding outside an edge), no row needs clamping.
  constexpr std::int64_t kGentle = 1 << 22;  // 64 levels a pixel
  constexpr double kMargin = 1024;
  bool inRange = true;
  for (int k = 0; k < 5 && inRange; ++k) {
    inRange = std::abs(plane.stepX[k]) <= kGentle && std::abs(plane.stepY[k]) <= kGentle;
    for (int i = 0; i < n && inRange; ++i) {
      const double v = static_cast<double>(plane.base[k]) + static_cast<double>(plane.stepX[k]) * (p[i].x - 0.5) +
                       static_cast<double>(plane.stepY[k]) * (p[i].y - 0.5);
      inRange = v >= kMargin && v <= static_cast<double>(kTop) - kMargin;
    }
  }
  // The rows' spans first, asking for their pixels while they are worked out, then the blending.
  struct Span {
    int y, xa, xb;
  };
  thread_local std::vector<Span> spans;
  spans.clear();
  const auto at = [s](int x, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch) + x;
  };
  for (int y = y0; y < y1; ++y) {
    // Pixel centres from the left edge on (included) up to the right one (not).
    const float yc = static_cast<float>(y) + 0.5f;
    float left = 1e30f, right = -1e30f;
    for (int e = 0; e < count; ++e) {
      const Edge& edge = edges[e];
      if (yc < edge.y0 || yc >= edge.y1) continue;
      const float x = edge.x0 + (yc - edge.y0) * edge.slope;
      left = std::min(left, x), right = std::max(right, x);
    }
    const int xa = std::max(clip.x0, ceilToInt(left - 0.5f));
    const int xb = std::min(clip.x1, ceilToInt(right - 0.5f));
    if (xa >= xb) continue;
    spans.push_back({y, xa, xb});
    prefetch(at(xa, y));
    prefetch(at(xb - 1, y));
  }
  for (const Span& span : spans) {
    std::int64_t v[5];
    for (int k = 0; k < 5; ++k) v[k] = plane.base[k] + plane.stepX[k] * span.xa + plane.stepY[k] * span.y;
    std::uint32_t* row = at(span.xa, span.y);
    if (rowFlat) fillFlat(row, span.xb - span.xa, v);
#if defined(__SSE2__)
    else if (inRange && vectorised) blendRowVector(row, span.xb - span.xa, v, plane.stepX);
#endif
    else if (inRange) blendRow<std::int32_t, false>(row, span.xb - span.xa, v, plane.stepX);
    else blendRow<std::int64_t, true>(row, span.xb - span.xa, v, plane.stepX);
  }
}

// Where a target column (or row) samples a picture stretched over it, bilinearly between the
// centres of its pixels: the two picture columns it lies between (-1 for one beyond the
// picture, which is transparent there) and their weights.
struct Taps {
  int at[2];
  float w[2];
};

// Taps of target pixels [from, to) along an axis where the picture's `size` pixels cover
// [start, start + length), each pixel's index with them; none for pixels that sample nothing.
template <class Out>
void tapsAlong(int from, int to, float start, float length, int size, Out out) {
  const float scale = static_cast<float>(size) / length;
  for (int p = from; p < to; ++p) {
    const float u = (static_cast<float>(p) + 0.5f - start) * scale - 0.5f;
    const int i = static_cast<int>(std::floor(u));
    if (i < -1 || i >= size) continue;
    const float f = u - static_cast<float>(i);
    out(p, Taps{{i, i + 1 < size ? i + 1 : -1}, {1 - f, f}});
  }
}

// Blends a picture stretched over `to`: mix(pixel, column, row) blends into a target pixel the
// picture sampled at the taps of its column and row. The columns' taps are worked out once.
template <class Mix>
void blendStretched(SDL_Surface* s, SurfaceRasterizer::Clip clip, Rect to, int width, int height, Mix mix) {
  if (!(to.w > 0 && to.h > 0) || width <= 0 || height <= 0) return;
  const int x0 = std::max({clip.x0, 0, ceilToInt(to.x) - 1}), x1 = std::min({clip.x1, s->w, ceilToInt(to.x + to.w)});
  const int y0 = std::max({clip.y0, 0, ceilToInt(to.y) - 1}), y1 = std::min({clip.y1, s->h, ceilToInt(to.y + to.h)});
  if (x0 >= x1 || y0 >= y1) return;
  struct Column {
    int px;
    Taps taps;
  };
  thread_local std::vector<Column> columns;
  columns.clear();
  tapsAlong(x0, x1, to.x, to.w, width, [&](int px, Taps t) { columns.push_back({px, t}); });
  tapsAlong(y0, y1, to.y, to.h, height, [&](int py, Taps row) {
    auto* pixels = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + py * s->pitch);
    for (const Column& c : columns) mix(pixels[c.px], c.taps, row);
  });
}

// The four picture pixels around a sample, (i, j), (i + 1, j), (i, j + 1), (i + 1, j + 1): their
// indices, and whether each lies inside the picture.
struct Around {
  int at[4];
  bool in[4];
  Around(const Taps& column, const Taps& row, int width) {
    for (int k = 0; k < 4; ++k) {
      const int x = column.at[k & 1], y = row.at[k >> 1];
      in[k] = x >= 0 && y >= 0;
      at[k] = in[k] ? y * width + x : 0;
    }
  }
  float weight(const Taps& column, const Taps& row, int k) const { return column.w[k & 1] * row.w[k >> 1]; }
};

// Whether `to` is a picture of width x height put down unscaled on whole pixels.
bool onWholePixels(Rect to, int width, int height) {
  return to.w == static_cast<float>(width) && to.h == static_cast<float>(height) && to.x == std::floor(to.x) &&
         to.y == std::floor(to.y) && std::abs(to.x) < 1e6f && std::abs(to.y) < 1e6f;
}

}  // namespace

void SurfaceRasterizer::blendCoverage(SDL_Surface* surface, Clip clip, Rect to, int width, int height,
                                      const std::uint8_t* coverage, Color color) {
  if (onWholePixels(to, width, height))
    return blendCoverage(surface, clip, static_cast<int>(to.x), static_cast<int>(to.y), width, height, coverage, color);
  const Channels ch = channelsOf(*surface->format);
  const std::uint32_t src = pack(ch, level(toFixed(color.r)), level(toFixed(color.g)), level(toFixed(color.b)));
  const float alpha = std::clamp(color.a, 0.0f, 1.0f);
  // Taps beyond the picture read a clear row, or are masked off: they add nothing.
  thread_local std::vector<std::uint8_t> clear;
  clear.assign(static_cast<std::size_t>(std::max(width, 0)), 0);
  blendStretched(surface, clip, to, width, height, [&](std::uint32_t& d, const Taps& column, const Taps& row) {
    const std::uint8_t* above = row.at[0] >= 0 ? coverage + static_cast<std::ptrdiff_t>(row.at[0]) * width : clear.data();
    const std::uint8_t* below = row.at[1] >= 0 ? coverage + static_cast<std::ptrdiff_t>(row.at[1]) * width : clear.data();
    const int left = std::max(column.at[0], 0), right = std::max(column.at[1], 0);
    const std::uint8_t inLeft = column.at[0] >= 0 ? 0xff : 0, inRight = column.at[1] >= 0 ? 0xff : 0;
    const std::uint8_t c[4] = {static_cast<std::uint8_t>(above[left] & inLeft), static_cast<std::uint8_t>(above[right] & inRight),
                               static_cast<std::uint8_t>(below[left] & inLeft), static_cast<std::uint8_t>(below[right] & inRight)};
    if ((c[0] | c[1] | c[2] | c[3]) == 0) return;  // transparent here
    float cover = 0;
    for (int k = 0; k < 4; ++k) cover += column.w[k & 1] * row.w[k >> 1] * static_cast<float>(c[k]);
    const std::uint32_t a = level(toFixed(cover * alpha / 255.0f));
    if (a > 0) d = a == 255 ? src : blend(d, src, a);
  });
}

void SurfaceRasterizer::blendPicture(SDL_Surface* surface, Clip clip, Rect to, int width, int height,
                                     const std::uint8_t* rgba, float opacity) {
  if (onWholePixels(to, width, height))
    return blendPicture(surface, clip, static_cast<int>(to.x), static_cast<int>(to.y), width, height, rgba, opacity);
  const Channels ch = channelsOf(*surface->format);
  const float scale = std::clamp(opacity, 0.0f, 1.0f);
  blendStretched(surface, clip, to, width, height, [&](std::uint32_t& d, const Taps& column, const Taps& row) {
    const Around t(column, row, width);
    bool clear = true;
    for (int k = 0; k < 4; ++k) clear = clear && !(t.in[k] && rgba[4 * t.at[k] + 3] != 0);
    if (clear) return;  // transparent here
    glm::vec4 c(0);  // premultiplied, in levels
    for (int k = 0; k < 4; ++k) {
      if (!t.in[k]) continue;
      const std::uint8_t* p = rgba + 4 * t.at[k];
      const float a = t.weight(column, row, k) * static_cast<float>(p[3]);
      c += glm::vec4(p[0] * a, p[1] * a, p[2] * a, a * 255.0f);
    }
    const std::uint32_t a = level(toFixed(c.a * scale / (255.0f * 255.0f)));
    if (a == 0) return;
    const float un = 1.0f / c.a;  // back to straight colour, 0..1
    const std::uint32_t src = pack(ch, level(toFixed(c.r * un)), level(toFixed(c.g * un)), level(toFixed(c.b * un)));
    d = a == 255 ? src : blend(d, src, a);
  });
}

bool SurfaceRasterizer::supports(const SDL_Surface* surface) {
  if (!surface || !surface->format) return false;
  const SDL_PixelFormat& f = *surface->format;
  const auto byte = [](Uint32 mask, Uint8 shift) { return mask == 0xffu << shift; };
  return f.BytesPerPixel == 4 && byte(f.Rmask, f.Rshift) && byte(f.Gmask, f.Gshift) && byte(f.Bmask, f.Bshift) &&
         (f.Amask == 0 || byte(f.Amask, f.Ashift)) && !SDL_MUSTLOCK(surface);
}

void SurfaceRasterizer::blendCoverage(SDL_Surface* surface, Clip clip, int x, int y, int width, int height,
                                      const std::uint8_t* coverage, Color color) {
  const SDL_PixelFormat& f = *surface->format;
  const Channels ch = channelsOf(f);
  const int x0 = std::max({clip.x0, 0, x}), x1 = std::min({clip.x1, surface->w, x + width});
  const int y0 = std::max({clip.y0, 0, y}), y1 = std::min({clip.y1, surface->h, y + height});
  const std::uint32_t src = pack(ch, level(toFixed(color.r)), level(toFixed(color.g)), level(toFixed(color.b)));
  const std::uint32_t alpha = level(toFixed(color.a));
  if (alpha == 0 || x0 >= x1) return;
  const auto rowAt = [&](int py) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + py * surface->pitch) + x0;
  };
  const auto ask = [&](int py) {
    prefetch(rowAt(py));
    prefetch(rowAt(py) + (x1 - x0 - 1));
  };
  for (int py = y0; py < std::min(y1, y0 + kAhead); ++py) ask(py);
  for (int py = y0; py < y1; ++py) {
    if (py + kAhead < y1) ask(py + kAhead);
    const std::uint8_t* cover = coverage + (py - y) * width + (x0 - x);
    auto* row = rowAt(py);
    for (int px = x0; px < x1; ++px, ++row, ++cover) {
      if (*cover == 0) continue;
      const std::uint32_t a = (*cover * alpha * 257u + 32768u) >> 16;  // cover * alpha / 255
      *row = a == 255 ? src : blend(*row, src, a);
    }
  }
}

std::vector<SurfaceRasterizer::CoverageRow> SurfaceRasterizer::rowsOf(const std::uint8_t* coverage, int width,
                                                                       int height) {
  std::vector<CoverageRow> rows(static_cast<std::size_t>(std::max(height, 0)));
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = coverage + static_cast<std::ptrdiff_t>(y) * width;
    int begin = 0, end = width;
    while (begin < end && row[begin] == 0) ++begin;
    while (end > begin && row[end - 1] == 0) --end;
    // The longest run of full coverage.
    int solidBegin = begin, solidEnd = begin;
    for (int x = begin; x < end;) {
      if (row[x] != 255) {
        ++x;
        continue;
      }
      int run = x;
      while (run < end && row[run] == 255) ++run;
      if (run - x > solidEnd - solidBegin) solidBegin = x, solidEnd = run;
      x = run;
    }
    rows[static_cast<std::size_t>(y)] = {begin, solidBegin, solidEnd, end};
  }
  return rows;
}

void SurfaceRasterizer::blendCoverage(SDL_Surface* surface, Clip clip, int x, int y, int width, int height,
                                      const std::uint8_t* coverage, std::span<const CoverageRow> rows, Color color) {
  const Channels ch = channelsOf(*surface->format);
  const int x0 = std::max({clip.x0, 0, x}), x1 = std::min({clip.x1, surface->w, x + width});
  const int y0 = std::max({clip.y0, 0, y}), y1 = std::min({clip.y1, surface->h, y + std::min(height, static_cast<int>(rows.size()))});
  const std::uint32_t src = pack(ch, level(toFixed(color.r)), level(toFixed(color.g)), level(toFixed(color.b)));
  const std::uint32_t alpha = level(toFixed(color.a));
  if (alpha == 0 || x0 >= x1) return;
  const auto rowAt = [&](int py) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + py * surface->pitch);
  };
  const auto ask = [&](int py) {
    const CoverageRow& r = rows[static_cast<std::size_t>(py - y)];
    if (r.begin >= r.end) return;
    prefetch(rowAt(py) + std::clamp(x + r.begin, x0, x1 - 1));
    prefetch(rowAt(py) + std::clamp(x + r.end - 1, x0, x1 - 1));
  };
  // Blends pixels [from, to) of a row of the picture, each at its own coverage.
  const auto edge = [&](std::uint32_t* out, const std::uint8_t* cover, int from, int to) {
    for (int i = from; i < to; ++i) {
      if (cover[i] == 0) continue;
      const std::uint32_t a = (cover[i] * alpha * 257u + 32768u) >> 16;  // cover * alpha / 255
      out[i] = a == 255 ? src : blend(out[i], src, a);
    }
  };
  // Full coverage blends at the colour's own alpha, the same for every pixel.
  const std::uint32_t sa = alpha + (alpha >> 7), keep = 256 - sa;
  const std::uint32_t evenSrc = (src & 0x00ff00ffu) * sa, oddSrc = ((src >> 8) & 0x00ff00ffu) * sa;
  for (int py = y0; py < std::min(y1, y0 + kAhead); ++py) ask(py);
  for (int py = y0; py < y1; ++py) {
    if (py + kAhead < y1) ask(py + kAhead);
    const CoverageRow& r = rows[static_cast<std::size_t>(py - y)];
    // Picture columns, clipped.
    const int begin = std::max(r.begin, x0 - x), end = std::min(r.end, x1 - x);
    if (begin >= end) continue;
    const int solidBegin = std::clamp(r.solidBegin, begin, end), solidEnd = std::clamp(r.solidEnd, solidBegin, end);
    std::uint32_t* out = rowAt(py) + x;  // picture column 0
    const std::uint8_t* cover = coverage + static_cast<std::ptrdiff_t>(py - y) * width;
    edge(out, cover, begin, solidBegin);
    if (alpha == 255) {
      std::fill(out + solidBegin, out + solidEnd, src);
    } else {
      for (int i = solidBegin; i < solidEnd; ++i) {
        const std::uint32_t d = out[i];
        out[i] = ((evenSrc + (d & 0x00ff00ffu) * keep) >> 8 & 0x00ff00ffu) |
                 ((oddSrc + ((d >> 8) & 0x00ff00ffu) * keep) & 0xff00ff00u);
      }
    }
    edge(out, cover, solidEnd, end);
  }
}

void SurfaceRasterizer::blendPicture(SDL_Surface* surface, Clip clip, int x, int y, int width, int height,
                                     const std::uint8_t* rgba, float opacity) {
  const Channels ch = channelsOf(*surface->format);
  const int x0 = std::max({clip.x0, 0, x}), x1 = std::min({clip.x1, surface->w, x + width});
  const int y0 = std::max({clip.y0, 0, y}), y1 = std::min({clip.y1, surface->h, y + height});
  const std::uint32_t scale = level(toFixed(opacity));
  if (scale == 0) return;
  for (int py = y0; py < y1; ++py) {
    const std::uint8_t* p = rgba + 4 * ((py - y) * width + (x0 - x));
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + py * surface->pitch) + x0;
    for (int px = x0; px < x1; ++px, ++row, p += 4) {
      if (p[3] == 0) continue;
      const std::uint32_t a = (p[3] * scale * 257u + 32768u) >> 16;  // alpha * scale / 255
      const std::uint32_t src = pack(ch, p[0], p[1], p[2]);
      *row = a == 255 ? src : blend(*row, src, a);
    }
  }
}

void SurfaceRasterizer::fill(SDL_Surface* surface, Clip clip, Vec2 origin, std::span<const Vertex> vertices,
                             std::span<const int> indices, bool vectorised) {
  const SDL_PixelFormat& f = *surface->format;
  const Channels ch = channelsOf(f);
  clip = {std::max(clip.x0, 0), std::max(clip.y0, 0), std::min(clip.x1, surface->w), std::min(clip.y1, surface->h)};
  if (clip.x0 >= clip.x1 || clip.y0 >= clip.y1) return;
  const int count = static_cast<int>(vertices.size());
  const auto valid = [count](const int* t) {
    return t[0] >= 0 && t[1] >= 0 && t[2] >= 0 && t[0] < count && t[1] < count && t[2] < count;
  };
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    const int* tri = &indices[t];
    if (!valid(tri)) continue;
    Vec2 p[4];
    const Color* c[3];
    for (int i = 0; i < 3; ++i) p[i] = vertices[tri[i]].position + origin, c[i] = &vertices[tri[i]].color;
    const double area = cross(p[0], p[1], p[2]);
    if (!(std::abs(area) > 1e-6)) continue;
    const Plane plane(ch, p, c, area);
    // The next triangle, when it shares an edge with this one, makes a convex quad with it and
    // continues its colours, is filled with it in one pass (strips and rectangles): half the rows.
    if (t + 5 < indices.size() && valid(&indices[t + 3])) {
      const int* next = &indices[t + 3];
      int shared = 0, fourth = -1;
      for (int j = 0; j < 3; ++j) {
        const bool in = next[j] == tri[0] || next[j] == tri[1] || next[j] == tri[2];
        shared += in;
        if (!in) fourth = next[j];
      }
      if (shared == 2) {
        // The corner of this triangle not on the shared edge, then around: the quad is it, the
        // edge's first end, the other triangle's corner, the edge's second end.
        int opposite = 0;
        while (next[0] == tri[opposite] || next[1] == tri[opposite] || next[2] == tri[opposite]) ++opposite;
        const Vec2 q = vertices[fourth].position + origin;
        const Vec2 quad[4] = {p[opposite], p[(opposite + 1) % 3], q, p[(opposite + 2) % 3]};
        bool convex = true;
        for (int i = 0; i < 4 && convex; ++i)
          convex = cross(quad[i], quad[(i + 1) % 4], quad[(i + 2) % 4]) * area > 0;
        if (convex && plane.holds(q, vertices[fourth].color)) {
          fillConvex(surface, clip, quad, 4, plane, vectorised);
          t += 3;
          continue;
        }
      }
    }
    fillConvex(surface, clip, p, 3, plane, vectorised);
  }
}

}  // namespace engine
