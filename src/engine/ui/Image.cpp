/*
 * Builds one triangle mesh for a UI rectangle and hands it to the painter. Drawing shrinks the
 * rectangle to the sprite's proportions if asked, lays out an outline in the element's own units,
 * then maps each point through toScreen while taking its texture coordinate from the same local
 * position. Sharp corners need two triangles; rounded ones use a fan, with a fading edge band when
 * there is no sprite.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/data/Fields.h"
#include "engine/render/Shapes.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
constexpr int kSegmentsPerCorner = 8;
constexpr float kPi = 3.14159265358979f;
}  // namespace

// The early return also protects the divisions below from zero sizes. A 200x100 sprite in a
// 100x100 rectangle has aspect 2, so the full width is kept, the height becomes 50 and y moves up
// by 25.
Rect Image::fittedRect(Rect r) const {
  if (!preserveAspect_ || !sprite_ || sprite_->width <= 0 || sprite_->height <= 0 || r.w <= 0 || r.h <= 0)
    return r;
  const float aspect = static_cast<float>(sprite_->width) / static_cast<float>(sprite_->height);
  if (r.w / r.h > aspect) {
    const float w = r.h * aspect;
    return {r.x + (r.w - w) / 2, r.y, w, r.h};
  }
  const float h = r.w / aspect;
  return {r.x, r.y + (r.h - h) / 2, r.w, h};
}

void Image::draw(Painter& painter, const glm::mat3& toScreen, Rect rect) {
  const Color c = drawnColor();
  if (c.a <= 0) return;
  const Rect r = fittedRect(rect);
  if (r.w <= 0 || r.h <= 0) return;

  // Outline in own units (y up), counter-clockwise from the bottom-left.
  std::vector<Vec2> outline;
  // Limited to half of each side so that opposite corner arcs cannot overlap: a 100x40 rectangle
  // with radius 30 gets 20.
  const float radius = std::min({cornerRadius_, r.w / 2, r.h / 2});
  if (radius <= 0) {
    outline = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
  } else {
    const Vec2 centres[4] = {{r.x + r.w - radius, r.y + radius},
                             {r.x + r.w - radius, r.y + r.h - radius},
                             {r.x + radius, r.y + r.h - radius},
                             {r.x + radius, r.y + radius}};
    // Same order as centres: each corner sweeps a quarter turn from its start angle, so the arcs
    // join counter-clockwise. Both ends of an arc are included, giving 9 points per corner and 36
    // in all.
    const float startAngles[4] = {-kPi / 2, 0, kPi / 2, kPi};
    for (int corner = 0; corner < 4; ++corner)
      for (int s = 0; s <= kSegmentsPerCorner; ++s) {
        const float a = startAngles[corner] + (kPi / 2) * static_cast<float>(s) / kSegmentsPerCorner;
        outline.push_back(centres[corner] + radius * Vec2(std::cos(a), std::sin(a)));
      }
  }

  // Texture coordinates follow the position (v grows downwards).
  std::vector<Vertex> vertices;
  std::vector<int> indices;
  const auto vertex = [&](Vec2 local, Color colour) {
    const Vec2 uv((local.x - r.x) / r.w, 1.0f - (local.y - r.y) / r.h);
    vertices.push_back({RectTransform::apply(toScreen, local), colour, uv});
  };
  if (radius <= 0) {
    // Two triangles: a plain rectangle (a full-screen dim, say) is filled as one.
    for (Vec2 p : outline) vertex(p, c);
    indices = {0, 1, 2, 0, 2, 3};
    painter.drawGeometry(vertices, indices, sprite_ ? sprite_->texture : nullptr);
    return;
  }
  // A fan around the centre.
  vertex({r.x + r.w / 2, r.y + r.h / 2}, c);
  for (Vec2 p : outline) vertex(p, c);
  const int n = static_cast<int>(outline.size());
  for (int i = 0; i < n; ++i) {
    indices.push_back(0);
    indices.push_back(1 + i);
    // The modulo closes the fan: with 36 outline points the last triangle is 0, 36, 1.
    indices.push_back(1 + (i + 1) % n);
  }
  if (!sprite_) {
    // Rounded corners fade out over about a pixel instead of stepping.
    const float pixelsPerUnit = glm::length(Vec2(toScreen[0]));
    std::vector<Vec2> band;
    std::vector<int> bandIndices;
    // The band is one pixel wide expressed in local units, 0.5 at 2 pixels per unit. A zero scale
    // skips it, as the division would have no finite result.
    if (pixelsPerUnit > 0) shapes::featherTriangles(outline, 1.0f / pixelsPerUnit, band, bandIndices);
    const int first = static_cast<int>(vertices.size());
    for (size_t i = 0; i < band.size(); ++i) vertex(band[i], i % 2 ? c.withAlpha(0) : c);
    // Band indices count from the band's own first point, so they are shifted past the fan's
    // vertices.
    for (int i : bandIndices) indices.push_back(first + i);
  }
  painter.drawGeometry(vertices, indices, sprite_ ? sprite_->texture : nullptr);
}

void Image::describe(Fields& f) {
  UIGraphic::describe(f);
  std::shared_ptr<Sprite> sprite;
  f.asset("sprite", sprite);
  // With no sprite loaded, the current one stays.
  if (sprite) sprite_ = *sprite;
  f.field("cornerRadius", cornerRadius_);
  f.field("preserveAspect", preserveAspect_);
  f.check("cornerRadius", cornerRadius_ >= 0, "must be >= 0");
}

}  // namespace engine
