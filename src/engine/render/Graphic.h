#pragma once
// Anything drawn with a colour whose alpha can fade: UI images, UI text labels, 3D text labels,
// shape renderers. Tweens of alpha target this.
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

class Graphic : public Component {
 public:
  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  float alpha() const { return color_.a; }
  void setAlpha(float a) { color_.a = a; }

  // Data: "color".
  void describe(Fields& f) override;

 private:
  Color color_;
};

}  // namespace engine
