#pragma once
// A UI picture: a coloured rectangle, optionally showing a sprite and with rounded corners.
#include <optional>

#include "engine/ui/UIGraphic.h"

namespace engine {

class Image : public UIGraphic {
 public:
  Image() : UIGraphic(true) {}

  const std::optional<Sprite>& sprite() const { return sprite_; }
  void setSprite(std::optional<Sprite> sprite) { sprite_ = sprite; }
  // Radius of the rounded corners in reference units; 0 draws sharp corners.
  float cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(float radius) { cornerRadius_ = radius < 0 ? 0 : radius; }
  // Fits the sprite inside the rectangle keeping its proportions, centred.
  bool preserveAspect() const { return preserveAspect_; }
  void setPreserveAspect(bool preserve) { preserveAspect_ = preserve; }

  void describe(Fields& f) override;
  void draw(Painter& painter, const glm::mat3& toScreen, Rect rect) override;

 private:
  Rect fittedRect(Rect rect) const;

  std::optional<Sprite> sprite_;
  float cornerRadius_ = 0;
  bool preserveAspect_ = false;
};

}  // namespace engine
