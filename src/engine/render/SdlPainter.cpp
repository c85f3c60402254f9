/*
 * Draws shapes, discs and text either through SDL_Renderer or, when direct_ is set, by writing
 * pixels into that surface. Direct writes flush the renderer's queue first, so that both routes
 * stack in call order, and they add the viewport's corner themselves, which SDL does for its own
 * calls. Uploads, disc pictures and styled labels are cached across frames; the last two get an
 * SDL texture only when the renderer route needs one. A frame starts with clearAll, which fetches
 * a software window's current surface before anything is drawn.
 */
#include "engine/render/SdlPainter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/render/Texture.h"

namespace engine {

namespace {

// Clamps, then rounds to the nearest step: 0.5 becomes 128, and anything from 1 up becomes 255.
Uint8 channel(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
SDL_Color toSdl(Color c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

// std::lround (halves away from zero) without the library call, for the thousands of discs a
// frame; values far out of range go to the library.
long roundToLong(float v) {
  // Written as a negated test so that NaN goes to the library as well.
  if (!(std::abs(v) < 1e9f)) return std::lround(v);
  long i = static_cast<long>(v);
  const float fraction = v - static_cast<float>(i);  // exact
  // The cast cut towards zero, so the fraction has the sign of v: 2.5 becomes 3 and -2.5 becomes
  // -3.
  if (fraction >= 0.5f) ++i;
  else if (fraction <= -0.5f) --i;
  return i;
}

// Texts are rasterised at whole pixel sizes up to this, and scaled beyond it.
constexpr int kLargestRasterSize = 400;

}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer, FontLibrary& fonts) : renderer_(renderer), text_(renderer, fonts) {
  // SDL reads this hint when a texture is created, so it has to be set before the first upload.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");  // scaled sprites and large text stay smooth
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  viewport_ = {0, 0, static_cast<float>(w), static_cast<float>(h)};
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  // The software renderer of a window draws into the window's surface, which is then ours to
  // fill too; a GPU renderer keeps everything.
  SDL_RendererInfo info;
  // A software renderer made for a plain surface has no window; window_ is then null and clearAll
  // leaves the direct target as it was set.
  if (SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)) window_ = SDL_RenderGetWindow(renderer_);
}

// The renderer has to outlive the painter, because SDL frees a renderer's textures together with
// it. Discs and labels drawn only by the direct route have no texture to destroy.
SdlPainter::~SdlPainter() {
  for (auto& [serial, t] : uploads_) SDL_DestroyTexture(t);
  for (auto& [key, d] : discs_)
    if (d.texture) SDL_DestroyTexture(d.texture);
  for (auto& [key, st] : styled_)
    if (st.texture) SDL_DestroyTexture(st.texture);
}

// Null, or a surface the rasterizer does not support, switches drawing back to the renderer route.
void SdlPainter::setDirectTarget(SDL_Surface* surface) {
  direct_ = SurfaceRasterizer::supports(surface) ? surface : nullptr;
}

void SdlPainter::setViewport(Rect area) {
  viewport_ = area;
  const SDL_Rect r{static_cast<int>(area.x), static_cast<int>(area.y), static_cast<int>(area.w),
                   static_cast<int>(area.h)};
  SDL_RenderSetViewport(renderer_, &r);
  // Also restores the clip that clearAll lifts before it calls this.
  applyClip();
}

void SdlPainter::clearAll(Color color) {
  if (window_) setDirectTarget(SDL_GetWindowSurface(window_));  // resizing replaces it
  // Clip and viewport are lifted so that the colour covers the whole target; setViewport at the
  // end puts both back.
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderSetViewport(renderer_, nullptr);
  const SDL_Color c = toSdl(color);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer_);
  setViewport(viewport_);
}

int SdlPainter::width() const { return static_cast<int>(viewport_.w); }
int SdlPainter::height() const { return static_cast<int>(viewport_.h); }

// Uploaded once per serial and reused, so pixels changed later under the same serial would not
// show. A failed upload throws and leaves nothing in the cache.
SDL_Texture* SdlPainter::upload(const Texture& texture) {
  auto it = uploads_.find(texture.serial());
  if (it != uploads_.end()) return it->second;
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, texture.surface());
  if (!t) throw std::runtime_error(std::string("cannot upload texture: ") + SDL_GetError());
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  uploads_.emplace(texture.serial(), t);
  return t;
}

SdlPainter::Disc& SdlPainter::disc(int halfPixelsX, int halfPixelsY) {
  // Each size gets 16 bits of the key, so a size in half pixels must stay below 65536 or two discs
  // would share a key.
  const std::uint32_t key = static_cast<std::uint32_t>(halfPixelsX) << 16 | static_cast<std::uint32_t>(halfPixelsY);
  if (auto it = discs_.find(key); it != discs_.end()) return it->second;
  // Each pixel's coverage is the part of it inside the ellipse (4 x 4 samples): the edge is
  // anti-aliased at the size it is drawn, with no scaling.
  const float rx = 0.5f * static_cast<float>(halfPixelsX), ry = 0.5f * static_cast<float>(halfPixelsY);
  Disc d;
  // An even size with at least one spare pixel on each side. 11 half pixels make rx 5.5 and a
  // width of 14, which leaves 1.5 pixels beyond the edge.
  d.width = 2 * static_cast<int>(std::ceil(rx + 1));
  d.height = 2 * static_cast<int>(std::ceil(ry + 1));
  d.coverage.resize(static_cast<std::size_t>(d.width) * static_cast<std::size_t>(d.height));
  constexpr int kSamples = 4;
  const float cx = 0.5f * static_cast<float>(d.width), cy = 0.5f * static_cast<float>(d.height);
  for (int y = 0; y < d.height; ++y)
    for (int x = 0; x < d.width; ++x) {
      int inside = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          // Samples lie at 1/8, 3/8, 5/8 and 7/8 of the pixel; dividing by the radius turns the
          // ellipse into a unit circle.
          const float px = (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples - cx) / rx;
          const float py = (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples - cy) / ry;
          inside += px * px + py * py <= 1.0f;
        }
      // Scales 0 to 16 hits to 0 to 255 with rounding: 8 hits give (2040 + 8) / 16 = 128.
      d.coverage[static_cast<std::size_t>(y * d.width + x)] =
          static_cast<std::uint8_t>((inside * 255 + kSamples * kSamples / 2) / (kSamples * kSamples));
    }
  d.rows = SurfaceRasterizer::rowsOf(d.coverage.data(), d.width, d.height);
  return discs_.emplace(key, std::move(d)).first->second;
}

// Built at the first draw through the renderer. Being white, one texture serves every colour by
// way of the colour and alpha modulation.
SDL_Texture* SdlPainter::discTexture(Disc& d) {
  if (d.texture) return d.texture;
  // White, with the coverage as alpha.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, d.width, d.height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) throw std::runtime_error(std::string("cannot make a disc picture: ") + SDL_GetError());
  for (int y = 0; y < d.height; ++y) {
    // Rows are stepped by pitch, since SDL may pad them beyond the width.
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < d.width; ++x)
      row[x] = static_cast<Uint32>(d.coverage[static_cast<std::size_t>(y * d.width + x)]) << 24 | 0xffffffu;
  }
  d.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  // Freed before the result is tested, so a failed upload does not leak the surface.
  SDL_FreeSurface(surface);
  if (!d.texture) throw std::runtime_error(std::string("cannot upload a disc picture: ") + SDL_GetError());
  SDL_SetTextureBlendMode(d.texture, SDL_BLENDMODE_BLEND);
  return d.texture;
}

bool SdlPainter::drawDisc(Vec2 centre, Vec2 radii, Color color) {
  // False hands large discs, and NaN radii through the negated test, back to the caller to draw as
  // geometry.
  if (!(radii.x <= kLargestDisc && radii.y <= kLargestDisc)) return false;
  // True although nothing is drawn: the disc counts as handled, so the caller does not draw it as
  // geometry instead.
  if (!(radii.x >= 0.25f && radii.y >= 0.25f) || color.a <= 0) return true;  // nothing to see
  // Radii are rounded to half pixels, which lets discs of nearly the same size share a picture:
  // 5.3 becomes 11 half pixels.
  const int hx = std::max(1, static_cast<int>(roundToLong(2 * radii.x)));
  const int hy = std::max(1, static_cast<int>(roundToLong(2 * radii.y)));
  Disc& d = disc(hx, hy);
  // Whole pixels, so the picture is copied and not resampled.
  const int x = static_cast<int>(roundToLong(centre.x - 0.5f * static_cast<float>(d.width)));
  const int y = static_cast<int>(roundToLong(centre.y - 0.5f * static_cast<float>(d.height)));
  if (direct_) {
    SDL_RenderFlush(renderer_);  // what the renderer has queued goes first
    // The surface is addressed from its own corner, so the viewport's offset is added here; the
    // SDL copy further down must not add it.
    SurfaceRasterizer::blendCoverage(direct_, directClip(), x + static_cast<int>(std::floor(viewport_.x)),
                                     y + static_cast<int>(std::floor(viewport_.y)), d.width, d.height,
                                     d.coverage.data(), d.rows, color);
    return true;
  }
  SDL_Texture* t = discTexture(d);
  const SDL_Color c = toSdl(color);
  // Set on every draw, as the texture still carries the tint of the last disc of this size.
  SDL_SetTextureColorMod(t, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(t, c.a);
  const SDL_Rect dst{x, y, d.width, d.height};
  SDL_RenderCopy(renderer_, t, nullptr, &dst);
  return true;
}

bool SdlPainter::fillAsRect(std::span<const Vertex> v, std::span<const int> indices) {
  // An untextured, one-colour, axis-aligned quad of two triangles: the renderer fills those far
  // faster than it rasterises triangles (backgrounds, bars, panels).
  if (v.size() != 4 || indices.size() != 6) return false;
  const Color c = v[0].color;
  float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
  for (const Vertex& p : v) {
    // One differing corner is a gradient, which a plain fill cannot show.
    if (!(p.color == c)) return false;
    x0 = std::min(x0, p.position.x), x1 = std::max(x1, p.position.x);
    y0 = std::min(y0, p.position.y), y1 = std::max(y1, p.position.y);
  }
  // Every vertex has to sit on a corner of the bounding box; anything slanted is left to the
  // triangle route.
  for (const Vertex& p : v)
    if ((p.position.x != x0 && p.position.x != x1) || (p.position.y != y0 && p.position.y != y1)) return false;
  // The two triangles must cover the quad: they share one diagonal.
  int corners[4] = {0, 0, 0, 0};
  for (int i : indices) {
    if (i < 0 || i > 3) return false;
    ++corners[i];
  }
  // Indices 0,1,2,0,2,3 use corners 0 and 2 twice and 1 and 3 once: the pair used twice is the
  // shared diagonal, the other pair the tips.
  if (std::count(corners, corners + 4, 2) != 2 || std::count(corners, corners + 4, 1) != 2) return false;
  const int a = static_cast<int>(std::find(corners, corners + 4, 1) - corners);
  const int b = static_cast<int>(std::find(corners + a + 1, corners + 4, 1) - corners);
  // The tips must differ in both x and y. If they lay along one side, the triangles would overlap
  // and leave part of the box bare. A quad of no width or height fails here too.
  if (v[a].position.x == v[b].position.x || v[a].position.y == v[b].position.y) return false;  // not opposite
  const SDL_Color sc = toSdl(c);
  // Opaque fills skip blending, which would give the same pixels for more work.
  SDL_SetRenderDrawBlendMode(renderer_, sc.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, sc.r, sc.g, sc.b, sc.a);
  const SDL_FRect r{x0, y0, x1 - x0, y1 - y0};
  SDL_RenderFillRectF(renderer_, &r);
  return true;
}

void SdlPainter::drawGeometry(std::span<const Vertex> vertices, std::span<const int> indices,
                              const Texture* texture) {
  if (vertices.empty() || indices.empty()) return;
  // Tried before the direct route, so plain rectangles go to the renderer even when a direct
  // target is set. That is one reason direct drawing has to flush first.
  if (!texture && fillAsRect(vertices, indices)) return;
  if (!texture && direct_) {
    SDL_RenderFlush(renderer_);  // what the renderer has queued goes first
    SurfaceRasterizer::fill(direct_, directClip(), {std::floor(viewport_.x), std::floor(viewport_.y)}, vertices, indices);
    return;
  }
  scratch_.resize(vertices.size());
  // A texture may hold translucent pixels whatever the vertex colours say, so textured geometry
  // always blends.
  bool opaque = !texture;
  for (size_t i = 0; i < vertices.size(); ++i) {
    const Vertex& v = vertices[i];
    scratch_[i] = SDL_Vertex{{v.position.x, v.position.y}, toSdl(v.color), {v.uv.x, v.uv.y}};
    opaque = opaque && scratch_[i].color.a == 255;
  }
  // Opaque shapes need no blending, which the software renderer does per pixel.
  SDL_SetRenderDrawBlendMode(renderer_, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  // Textured geometry takes this route even with a direct target.
  SDL_RenderGeometry(renderer_, texture ? upload(*texture) : nullptr, scratch_.data(),
                     static_cast<int>(scratch_.size()), indices.data(), static_cast<int>(indices.size()));
}

// The current clip in the surface's coordinates, for the direct route. It rounds outward as
// applyClip does, so both routes cut at the same pixels, and it never reaches beyond the viewport.
SurfaceRasterizer::Clip SdlPainter::directClip() const {
  SurfaceRasterizer::Clip clip{static_cast<int>(viewport_.x), static_cast<int>(viewport_.y),
                               static_cast<int>(viewport_.x + viewport_.w), static_cast<int>(viewport_.y + viewport_.h)};
  if (!clips_.empty()) {
    const Rect& c = clips_.back();
    // With the viewport at 100 and a clip from 10.4 to 30.4, x0 is 110 and x1 is 131.
    clip.x0 = std::max(clip.x0, clip.x0 + static_cast<int>(std::floor(c.x)));
    clip.y0 = std::max(clip.y0, clip.y0 + static_cast<int>(std::floor(c.y)));
    clip.x1 = std::min(clip.x1, static_cast<int>(viewport_.x) + static_cast<int>(std::ceil(c.x + c.w)));
    clip.y1 = std::min(clip.y1, static_cast<int>(viewport_.y) + static_cast<int>(std::ceil(c.y + c.h)));
  }
  return clip;
}

// The default style has no outline or shadow, so this ends up as a single layer.
void SdlPainter::drawText(std::string_view utf8, float pixelSize, Color color, Rect box, TextAlign align) {
  drawStyledText(utf8, pixelSize, color, box, align, TextStyle{});
}

void SdlPainter::drawStyledText(std::string_view utf8, float pixelSize, Color color, Rect box, TextAlign align,
                                const TextStyle& style) {
  if (utf8.empty() || color.a <= 0 || pixelSize <= 0.5f) return;
  // 18.4 is rasterised at 18 and scaled by about 1.02; 600 is rasterised at 400 and scaled by 1.5.
  // Whole sizes let nearby requests share one cached raster.
  const int rasterSize = std::clamp(static_cast<int>(std::lround(pixelSize)), 1, kLargestRasterSize);
  const TextCache::Entry& e = text_.get(utf8, rasterSize, style.display);
  if (!e.texture) return;
  const float scale = pixelSize / static_cast<float>(rasterSize);
  const float w = e.width * scale, h = e.height * scale;
  // Relies on the order of TextAlign: Right is 5, giving column 2 and row 1. Reordering the enum
  // would misplace text.
  const int column = static_cast<int>(align) % 3;  // 0 left, 1 centre, 2 right
  const int row = static_cast<int>(align) / 3;     // 0 top, 1 middle, 2 bottom
  // The spare space is multiplied by 0, 0.5 or 1. Text wider than its box makes it negative and
  // sticks out on the side away from the alignment, or on both when centred.
  const float x = box.x + (box.w - w) * 0.5f * static_cast<float>(column);
  const float y = box.y + (box.h - h) * 0.5f * static_cast<float>(row);
  // Into a surface we fill ourselves, each picture in one pass.
  const bool direct = direct_ != nullptr;
  // Text starts on whole pixels, so its strokes stay crisp (scaled text is then resampled).
  const auto snap = [](float v) { return std::round(v); };
  const float ox = std::floor(viewport_.x), oy = std::floor(viewport_.y);
  if (direct) SDL_RenderFlush(renderer_);  // what the renderer has queued goes first
  const bool framed = style.shadowColor.a > 0 || (style.outline > 0 && style.outlineColor.a > 0);
  if (!framed || color.a < 1.0f) {
    // Each layer tinted and placed in turn (a fading label's outline stays under its letters);
    // a plain text is the one layer.
    for (const Layer& l : layersOf(style, color.withAlpha(1))) {
      // The layers were built from an opaque fill, so the text's fade is applied once to every
      // layer, shadow and outline included.
      const Color tint{l.color.r, l.color.g, l.color.b, l.color.a * color.a};
      if (direct) {
        SurfaceRasterizer::blendCoverage(direct_, directClip(), Rect{snap(ox + x + l.dx), snap(oy + y + l.dy), w, h}, e.width,
                                         e.height, e.coverage.data(), tint);
        continue;
      }
      const SDL_Color c = toSdl(tint);
      if (c.a == 0) continue;
      SDL_SetTextureColorMod(e.texture, c.r, c.g, c.b);
      SDL_SetTextureAlphaMod(e.texture, c.a);
      const SDL_FRect dst{x + l.dx, y + l.dy, w, h};
      SDL_RenderCopyF(renderer_, e.texture, nullptr, &dst);
    }
    return;
  }
  // An opaque label with an outline or a shadow: drawn once into a picture, then copied whole.
  Styled& st = styled(utf8, rasterSize, style, color, e);
  // The picture starts left and top raster pixels before the letters, so it is moved back by that
  // much: a left of 2 at scale 1.5 shifts it 3 pixels.
  const Rect to{x - static_cast<float>(st.left) * scale, y - static_cast<float>(st.top) * scale,
                static_cast<float>(st.width) * scale, static_cast<float>(st.height) * scale};
  if (direct) {
    SurfaceRasterizer::blendPicture(direct_, directClip(), Rect{snap(ox + to.x), snap(oy + to.y), to.w, to.h}, st.width,
                                    st.height, st.rgba.data(), color.a);
    return;
  }
  if (!st.texture) {
    // This surface only borrows the bytes of st.rgba, so those must stay in place until the
    // texture has been made from it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(st.rgba.data(), st.width, st.height, 32, 4 * st.width,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface) throw std::runtime_error(std::string("cannot make a text picture: ") + SDL_GetError());
    st.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!st.texture) throw std::runtime_error(std::string("cannot upload a text picture: ") + SDL_GetError());
    SDL_SetTextureBlendMode(st.texture, SDL_BLENDMODE_BLEND);
  }
  SDL_SetTextureAlphaMod(st.texture, toSdl(color).a);
  const SDL_FRect dst{to.x, to.y, to.w, to.h};
  SDL_RenderCopyF(renderer_, st.texture, nullptr, &dst);
}

std::vector<SdlPainter::Layer> SdlPainter::layersOf(const TextStyle& style, Color fill) {
  // From the bottom up: the shadow, eight copies around the letters for the outline (their
  // overlap keeps it solid), the letters.
  std::vector<Layer> layers;
  if (style.shadowColor.a > 0) layers.push_back({style.shadowOffset.x, style.shadowOffset.y, style.shadowColor});
  if (style.outline > 0 && style.outlineColor.a > 0) {
    // Puts the diagonal copies at the same distance as the straight ones: an outline of 3 moves
    // them about 2.12 along each axis.
    constexpr float kDiagonal = 0.7071f;
    const float o = style.outline, d = o * kDiagonal;
    const float around[8][2] = {{o, 0}, {-o, 0}, {0, o}, {0, -o}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
    for (const auto& a : around) layers.push_back({a[0], a[1], style.outlineColor});
  }
  layers.push_back({0, 0, fill});
  return layers;
}

SdlPainter::Styled& SdlPainter::styled(std::string_view utf8, int rasterSize, const TextStyle& style, Color fill,
                                       const TextCache::Entry& e) {
  // Colours are compared as the bytes that get drawn, so tiny float differences do not make new
  // pictures.
  const auto packed = [](Color c) {
    const SDL_Color s = toSdl(c);
    return static_cast<std::uint32_t>(s.r) << 24 | static_cast<std::uint32_t>(s.g) << 16 |
           static_cast<std::uint32_t>(s.b) << 8 | s.a;
  };
  const bool outlined = style.outline > 0 && style.outlineColor.a > 0;
  // An outline that would not show is stored as zero, so labels that look the same without it
  // share one entry.
  StyledKey key{std::string(utf8), rasterSize, style.display, outlined ? style.outline : 0.0f,
                outlined ? packed(style.outlineColor) : 0, style.shadowOffset.x, style.shadowOffset.y,
                packed(style.shadowColor), packed(fill.withAlpha(1))};
  if (auto it = styled_.find(key); it != styled_.end()) return it->second;
  constexpr std::size_t kCapacity = 256;
  // At 256 entries the whole cache is emptied, textures first. References returned by earlier
  // calls are dead after that, so a caller should use its label before asking for another.
  if (styled_.size() >= kCapacity) {
    for (auto& [k, st] : styled_)
      if (st.texture) SDL_DestroyTexture(st.texture);
    styled_.clear();
  }
  std::vector<Layer> layers = layersOf(style, fill.withAlpha(1));
  // Whole raster pixels, so each layer's coverage lands on the picture's grid without resampling.
  for (Layer& l : layers) l.dx = std::round(l.dx), l.dy = std::round(l.dy);
  // Bounds start at zero for the letters' own layer. An outline of 2 with a shadow at (0, 3) gives
  // -2 to 2 across and -2 to 3 down, so the picture grows by 4 and 5 pixels.
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (const Layer& l : layers) {
    const int dx = static_cast<int>(l.dx), dy = static_cast<int>(l.dy);
    x0 = std::min(x0, dx), y0 = std::min(y0, dy), x1 = std::max(x1, dx), y1 = std::max(y1, dy);
  }
  Styled st;
  st.left = -x0, st.top = -y0;
  st.width = e.width + x1 - x0, st.height = e.height + y1 - y0;
  // Straight-alpha "over", layer by layer.
  std::vector<glm::vec4> picture(static_cast<std::size_t>(st.width) * static_cast<std::size_t>(st.height), glm::vec4(0));
  for (const Layer& l : layers)
    for (int ty = 0; ty < e.height; ++ty)
      for (int tx = 0; tx < e.width; ++tx) {
        const float a = static_cast<float>(e.coverage[static_cast<std::size_t>(ty * e.width + tx)]) / 255.0f * l.color.a;
        if (a <= 0) continue;
        glm::vec4& d = picture[static_cast<std::size_t>((ty + st.top + static_cast<int>(l.dy)) * st.width + tx +
                                                        st.left + static_cast<int>(l.dx))];
        // Above zero because a is, so the division below is sound. A half-covered pixel over an
        // opaque one gives out = 1 and an even mix of the two colours.
        const float out = a + d.a * (1 - a);
        const glm::vec3 rgb = (glm::vec3(l.color.r, l.color.g, l.color.b) * a + glm::vec3(d) * d.a * (1 - a)) / out;
        d = glm::vec4(rgb, out);
      }
  st.rgba.resize(4 * picture.size());
  // Bytes are stored as red, green, blue, alpha, the order in memory that SDL_PIXELFORMAT_RGBA32
  // names.
  for (std::size_t i = 0; i < picture.size(); ++i)
    for (int c = 0; c < 4; ++c) st.rgba[4 * i + static_cast<std::size_t>(c)] = channel(picture[i][c]);
  return styled_.emplace(std::move(key), std::move(st)).first->second;
}

// Rounds and scales as drawing does, so the measured size matches the drawn one.
Vec2 SdlPainter::measureText(std::string_view utf8, float pixelSize) {
  if (pixelSize <= 0.5f) return {0, 0};
  const int rasterSize = std::clamp(static_cast<int>(std::lround(pixelSize)), 1, kLargestRasterSize);
  return text_.measure(utf8, rasterSize) * (pixelSize / static_cast<float>(rasterSize));
}

Vec2 SdlPainter::measureStyledText(std::string_view utf8, float pixelSize, const TextStyle& style) {
  if (pixelSize <= 0.5f) return {0, 0};
  const int rasterSize = std::clamp(static_cast<int>(std::lround(pixelSize)), 1, kLargestRasterSize);
  // Measured in the style's own face, since the display face can have other widths.
  return text_.measure(utf8, rasterSize, style.display) * (pixelSize / static_cast<float>(rasterSize)) +
         Vec2(2 * style.outline, 2 * style.outline);
}

// The intersection is stored, not the clip as given, so the top of the stack is the whole answer
// and popClip needs no recomputing. 0 to 100 with 80 to 140 inside it leaves 80 to 100; clips that
// do not meet leave a size of zero.
void SdlPainter::pushClip(Rect clip) {
  if (!clips_.empty()) {
    const Rect& o = clips_.back();
    const float x0 = std::max(o.x, clip.x), y0 = std::max(o.y, clip.y);
    const float x1 = std::min(o.x + o.w, clip.x + clip.w), y1 = std::min(o.y + o.h, clip.y + clip.h);
    clip = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  clips_.push_back(clip);
  applyClip();
}

void SdlPainter::popClip() {
  // A pop with nothing pushed is ignored.
  if (!clips_.empty()) clips_.pop_back();
  applyClip();
}

void SdlPainter::applyClip() {
  if (clips_.empty()) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const Rect& c = clips_.back();
  // Rounded outward, so a pixel the clip covers only in part is still drawn.
  const int x0 = static_cast<int>(std::floor(c.x)), y0 = static_cast<int>(std::floor(c.y));
  const int x1 = static_cast<int>(std::ceil(c.x + c.w)), y1 = static_cast<int>(std::ceil(c.y + c.h));
  // An empty clip must hide everything; SDL treats a zero-size rectangle as "no clip".
  const SDL_Rect r = (x1 > x0 && y1 > y0) ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{-2, -2, 1, 1};
  SDL_RenderSetClipRect(renderer_, &r);
}

}  // namespace engine
