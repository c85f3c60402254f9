#pragma once
// A UI picture: a coloured rectangle, optionally showing a sprite and with rounded corners.
// Its colour (and alpha, which tweens fade) is multiplied by a tint that a button sets to show
// its pressed and disabled states.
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
  Color tint() const { return tint_; }
  void setTint(Color tint) { tint_ = tint; }
  // The colour drawn: colour times tint.
  Color drawnColor() const;

  void describe(Fields& f) override;
  void draw(Painter& painter, const glm::mat3& toScreen, Rect rect) override;

 private:
  Rect fittedRect(Rect rect) const;

  std::optional<Sprite> sprite_;
  float cornerRadius_ = 0;
  bool preserveAspect_ = false;
  Color tint_;
};

}  // namespace engine
