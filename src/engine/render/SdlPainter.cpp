#include "engine/render/SdlPainter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/render/SurfaceRasterizer.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

Uint8 channel(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
SDL_Color toSdl(Color c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

// Texts are rasterised at whole pixel sizes up to this, and scaled beyond it.
constexpr int kLargestRasterSize = 400;

}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer, FontLibrary& fonts) : renderer_(renderer), text_(renderer, fonts) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");  // scaled sprites and large text stay smooth
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  viewport_ = {0, 0, static_cast<float>(w), static_cast<float>(h)};
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlPainter::~SdlPainter() {
  for (auto& [serial, t] : uploads_) SDL_DestroyTexture(t);
  for (auto& [key, t] : discs_) SDL_DestroyTexture(t);
}

void SdlPainter::setDirectTarget(SDL_Surface* surface) {
  direct_ = SurfaceRasterizer::supports(surface) ? surface : nullptr;
}

void SdlPainter::setViewport(Rect area) {
  viewport_ = area;
  const SDL_Rect r{static_cast<int>(area.x), static_cast<int>(area.y), static_cast<int>(area.w),
                   static_cast<int>(area.h)};
  SDL_RenderSetViewport(renderer_, &r);
  applyClip();
}

void SdlPainter::clearAll(Color color) {
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderSetViewport(renderer_, nullptr);
  const SDL_Color c = toSdl(color);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer_);
  setViewport(viewport_);
}

int SdlPainter::width() const { return static_cast<int>(viewport_.w); }
int SdlPainter::height() const { return static_cast<int>(viewport_.h); }

SDL_Texture* SdlPainter::upload(const Texture& texture) {
  auto it = uploads_.find(texture.serial());
  if (it != uploads_.end()) return it->second;
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, texture.surface());
  if (!t) throw std::runtime_error(std::string("cannot upload texture: ") + SDL_GetError());
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  uploads_.emplace(texture.serial(), t);
  return t;
}

SDL_Texture* SdlPainter::disc(int halfPixelsX, int halfPixelsY) {
  const std::uint32_t key = static_cast<std::uint32_t>(halfPixelsX) << 16 | static_cast<std::uint32_t>(halfPixelsY);
  if (auto it = discs_.find(key); it != discs_.end()) return it->second;
  // White, with each pixel's alpha the part of it inside the ellipse (4 x 4 samples): the edge is
  // anti-aliased at the size it is drawn, with no scaling.
  const float rx = 0.5f * static_cast<float>(halfPixelsX), ry = 0.5f * static_cast<float>(halfPixelsY);
  const int w = 2 * static_cast<int>(std::ceil(rx + 1)), h = 2 * static_cast<int>(std::ceil(ry + 1));
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) throw std::runtime_error(std::string("cannot make a disc picture: ") + SDL_GetError());
  constexpr int kSamples = 4;
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < w; ++x) {
      int inside = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          const float px = (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples - 0.5f * static_cast<float>(w)) / rx;
          const float py = (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples - 0.5f * static_cast<float>(h)) / ry;
          inside += px * px + py * py <= 1.0f;
        }
      const auto alpha = static_cast<Uint32>((inside * 255 + kSamples * kSamples / 2) / (kSamples * kSamples));
      row[x] = alpha << 24 | 0xffffffu;
    }
  }
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
  SDL_FreeSurface(surface);
  if (!t) throw std::runtime_error(std::string("cannot upload a disc picture: ") + SDL_GetError());
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  discs_.emplace(key, t);
  return t;
}

bool SdlPainter::drawDisc(Vec2 centre, Vec2 radii, Color color) {
  if (!(radii.x <= kLargestDisc && radii.y <= kLargestDisc)) return false;
  if (!(radii.x >= 0.25f && radii.y >= 0.25f) || color.a <= 0) return true;  // nothing to see
  const int hx = std::max(1, static_cast<int>(std::lround(2 * radii.x)));
  const int hy = std::max(1, static_cast<int>(std::lround(2 * radii.y)));
  SDL_Texture* t = disc(hx, hy);
  int w = 0, h = 0;
  SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
  const SDL_Color c = toSdl(color);
  SDL_SetTextureColorMod(t, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(t, c.a);
  // Whole pixels, so the picture is copied and not resampled.
  const SDL_Rect dst{static_cast<int>(std::lround(centre.x - 0.5f * static_cast<float>(w))),
                     static_cast<int>(std::lround(centre.y - 0.5f * static_cast<float>(h))), w, h};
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
    if (!(p.color == c)) return false;
    x0 = std::min(x0, p.position.x), x1 = std::max(x1, p.position.x);
    y0 = std::min(y0, p.position.y), y1 = std::max(y1, p.position.y);
  }
  for (const Vertex& p : v)
    if ((p.position.x != x0 && p.position.x != x1) || (p.position.y != y0 && p.position.y != y1)) return false;
  // The two triangles must cover the quad: they share one diagonal.
  int corners[4] = {0, 0, 0, 0};
  for (int i : indices) {
    if (i < 0 || i > 3) return false;
    ++corners[i];
  }
  if (std::count(corners, corners + 4, 2) != 2 || std::count(corners, corners + 4, 1) != 2) return false;
  const int a = static_cast<int>(std::find(corners, corners + 4, 1) - corners);
  const int b = static_cast<int>(std::find(corners + a + 1, corners + 4, 1) - corners);
  if (v[a].position.x == v[b].position.x || v[a].position.y == v[b].position.y) return false;  // not opposite
  const SDL_Color sc = toSdl(c);
  SDL_SetRenderDrawBlendMode(renderer_, sc.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, sc.r, sc.g, sc.b, sc.a);
  const SDL_FRect r{x0, y0, x1 - x0, y1 - y0};
  SDL_RenderFillRectF(renderer_, &r);
  return true;
}

void SdlPainter::drawGeometry(std::span<const Vertex> vertices, std::span<const int> indices,
                              const Texture* texture) {
  if (vertices.empty() || indices.empty()) return;
  if (!texture && fillAsRect(vertices, indices)) return;
  if (!texture && direct_) {
    SDL_RenderFlush(renderer_);  // what the renderer has queued goes first
    SurfaceRasterizer::Clip clip{static_cast<int>(viewport_.x), static_cast<int>(viewport_.y),
                                 static_cast<int>(viewport_.x + viewport_.w), static_cast<int>(viewport_.y + viewport_.h)};
    if (!clips_.empty()) {
      const Rect& c = clips_.back();
      clip.x0 = std::max(clip.x0, clip.x0 + static_cast<int>(std::floor(c.x)));
      clip.y0 = std::max(clip.y0, clip.y0 + static_cast<int>(std::floor(c.y)));
      clip.x1 = std::min(clip.x1, static_cast<int>(viewport_.x) + static_cast<int>(std::ceil(c.x + c.w)));
      clip.y1 = std::min(clip.y1, static_cast<int>(viewport_.y) + static_cast<int>(std::ceil(c.y + c.h)));
    }
    SurfaceRasterizer::fill(direct_, clip, {std::floor(viewport_.x), std::floor(viewport_.y)}, vertices, indices);
    return;
  }
  scratch_.resize(vertices.size());
  bool opaque = !texture;
  for (size_t i = 0; i < vertices.size(); ++i) {
    const Vertex& v = vertices[i];
    scratch_[i] = SDL_Vertex{{v.position.x, v.position.y}, toSdl(v.color), {v.uv.x, v.uv.y}};
    opaque = opaque && scratch_[i].color.a == 255;
  }
  // Opaque shapes need no blending, which the software renderer does per pixel.
  SDL_SetRenderDrawBlendMode(renderer_, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, texture ? upload(*texture) : nullptr, scratch_.data(),
                     static_cast<int>(scratch_.size()), indices.data(), static_cast<int>(indices.size()));
}

void SdlPainter::drawText(std::string_view utf8, float pixelSize, Color color, Rect box, TextAlign align) {
  drawStyledText(utf8, pixelSize, color, box, align, TextStyle{});
}

void SdlPainter::drawStyledText(std::string_view utf8, float pixelSize, Color color, Rect box, TextAlign align,
                                const TextStyle& style) {
  if (utf8.empty() || color.a <= 0 || pixelSize <= 0.5f) return;
  const int rasterSize = std::clamp(static_cast<int>(std::lround(pixelSize)), 1, kLargestRasterSize);
  const TextCache::Entry& e = text_.get(utf8, rasterSize, style.display);
  if (!e.texture) return;
  const float scale = pixelSize / static_cast<float>(rasterSize);
  const float w = e.width * scale, h = e.height * scale;
  const int column = static_cast<int>(align) % 3;  // 0 left, 1 centre, 2 right
  const int row = static_cast<int>(align) / 3;     // 0 top, 1 middle, 2 bottom
  const float x = box.x + (box.w - w) * 0.5f * static_cast<float>(column);
  const float y = box.y + (box.h - h) * 0.5f * static_cast<float>(row);
  // The one white picture of the text, tinted and placed once per layer.
  const auto copy = [&](Color tint, float dx, float dy) {
    const SDL_Color c = toSdl(Color{tint.r, tint.g, tint.b, tint.a * color.a});
    if (c.a == 0) return;
    SDL_SetTextureColorMod(e.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(e.texture, c.a);
    const SDL_FRect dst{x + dx, y + dy, w, h};
    SDL_RenderCopyF(renderer_, e.texture, nullptr, &dst);
  };
  if (style.shadowColor.a > 0) copy(style.shadowColor, style.shadowOffset.x, style.shadowOffset.y);
  if (style.outline > 0 && style.outlineColor.a > 0) {
    // Eight copies around the letters make the outline; their overlap keeps it solid.
    constexpr float kDiagonal = 0.7071f;
    const float o = style.outline;
    const float offsets[8][2] = {{o, 0}, {-o, 0}, {0, o}, {0, -o}, {o * kDiagonal, o * kDiagonal},
                                 {-o * kDiagonal, o * kDiagonal}, {o * kDiagonal, -o * kDiagonal},
                                 {-o * kDiagonal, -o * kDiagonal}};
    for (const auto& d : offsets) copy(style.outlineColor, d[0], d[1]);
  }
  copy(Color{color.r, color.g, color.b, 1}, 0, 0);
}

Vec2 SdlPainter::measureText(std::string_view utf8, float pixelSize) {
  if (pixelSize <= 0.5f) return {0, 0};
  const int rasterSize = std::clamp(static_cast<int>(std::lround(pixelSize)), 1, kLargestRasterSize);
  return text_.measure(utf8, rasterSize) * (pixelSize / static_cast<float>(rasterSize));
}

Vec2 SdlPainter::measureStyledText(std::string_view utf8, float pixelSize, const TextStyle& style) {
  if (pixelSize <= 0.5f) return {0, 0};
  const int rasterSize = std::clamp(static_cast<int>(std::lround(pixelSize)), 1, kLargestRasterSize);
  return text_.measure(utf8, rasterSize, style.display) * (pixelSize / static_cast<float>(rasterSize)) +
         Vec2(2 * style.outline, 2 * style.outline);
}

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
  if (!clips_.empty()) clips_.pop_back();
  applyClip();
}

void SdlPainter::applyClip() {
  if (clips_.empty()) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const Rect& c = clips_.back();
  const int x0 = static_cast<int>(std::floor(c.x)), y0 = static_cast<int>(std::floor(c.y));
  const int x1 = static_cast<int>(std::ceil(c.x + c.w)), y1 = static_cast<int>(std::ceil(c.y + c.h));
  // An empty clip must hide everything; SDL treats a zero-size rectangle as "no clip".
  const SDL_Rect r = (x1 > x0 && y1 > y0) ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{-2, -2, 1, 1};
  SDL_RenderSetClipRect(renderer_, &r);
}

}  // namespace engine
