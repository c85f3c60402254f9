#pragma once
// The moving picture of the desktop build's house advert: a little arena where a blue cannon's
// balls fan out through a "×3" gate and push a bar toward the red side, on a loop of a few
// seconds. Drawn in its rectangle; its clock is set by the advert that shows it.
#include "engine/ui/UIGraphic.h"

class HouseAdvertAnimation : public engine::UIGraphic {
 public:
  HouseAdvertAnimation() : UIGraphic(false) {}

  void setTime(float seconds) { time_ = seconds; }
  float time() const { return time_; }

  void describe(engine::Fields& f) override;
  void draw(engine::Painter& painter, const glm::mat3& toScreen, engine::Rect rect) override;

 private:
  float time_ = 0;
  float loopSeconds_ = 3.2f;
};
