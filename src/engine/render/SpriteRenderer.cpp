/*
 * Draws a sprite as two triangles rebuilt in world space on each render, so node, size and colour
 * changes show without any cached geometry to invalidate.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Node.h"
#include "engine/data/Fields.h"

namespace engine {

// Without an explicit size, a 200x100 sprite at 100 pixels per unit measures 2 by 1, giving
// corners at ±1 and ±0.5.
Vec2 SpriteRenderer::size() const {
  if (size_) return *size_;
  return Vec2(static_cast<float>(sprite_.width), static_cast<float>(sprite_.height)) / pixelsPerUnit_;
}

void SpriteRenderer::render(Painter& painter, const Camera::Projection& view) {
  if (!sprite_.texture) return;
  const Mat4 toWorld = node().localToWorld();
  const Vec2 h = 0.5f * size();
  const Color c = color();
  mesh_.clear();
  // The lower corners take v = 1 because local y points up while v = 0 is the picture's top.
  mesh_.add({Vec3(toWorld * Vec4(-h.x, -h.y, 0, 1)), c, {0, 1}});
  mesh_.add({Vec3(toWorld * Vec4(h.x, -h.y, 0, 1)), c, {1, 1}});
  mesh_.add({Vec3(toWorld * Vec4(h.x, h.y, 0, 1)), c, {1, 0}});
  mesh_.add({Vec3(toWorld * Vec4(-h.x, h.y, 0, 1)), c, {0, 0}});
  mesh_.addTriangle(0, 1, 2);
  mesh_.addTriangle(0, 2, 3);
  mesh_.draw(painter, view, sprite_.texture);
}

void SpriteRenderer::describe(Fields& f) {
  WorldRenderer::describe(f);
  std::shared_ptr<Sprite> sprite;
  f.asset("sprite", sprite);
  // Without a loaded asset the current sprite stays.
  if (sprite) sprite_ = *sprite;
  f.field("pixelsPerUnit", pixelsPerUnit_);
  // [0, 0] (or no size) means the sprite's own pixels over pixelsPerUnit.
  Vec2 size = size_.value_or(Vec2(0, 0));
  f.field("size", size);
  if (size != Vec2(0, 0)) size_ = size;
  f.check("pixelsPerUnit", pixelsPerUnit_ > 0, "must be greater than 0");
  f.check("size", !size_ || (size_->x >= 0 && size_->y >= 0), "must be >= 0");
}

}  // namespace engine
