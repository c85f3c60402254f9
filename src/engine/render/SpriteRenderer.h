#pragma once
// A sprite as a quad in its node's local XY plane, centred on the node. Its size in local units
// is the sprite's pixels divided by pixelsPerUnit, unless a size is set.
#include <optional>

#include "engine/render/WorldMesh.h"
#include "engine/render/WorldRenderer.h"

namespace engine {

class SpriteRenderer : public WorldRenderer {
 public:
  const Sprite& sprite() const { return sprite_; }
  void setSprite(Sprite s) { sprite_ = s; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  void setPixelsPerUnit(float ppu) { pixelsPerUnit_ = ppu; }
  void setSize(Vec2 size) { size_ = size; }
  Vec2 size() const;

  void describe(Fields& f) override;
  void render(Painter& painter, const Camera::Projection& view) override;

 private:
  Sprite sprite_;
  float pixelsPerUnit_ = 100;
  std::optional<Vec2> size_;
  WorldMesh mesh_;
};

}  // namespace engine
