#pragma once
// Confetti drawn as part of a screen: paper strips that rain down across its rectangle, tumbling
// (a spin and a flip) and fading at the end of their life. Being a UI element, it is drawn in the
// screen's order: placed under a screen's title and buttons, it falls behind them. It keeps its
// own random source, so it draws no number the match depends on.
#include <random>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/ui/UIGraphic.h"

class ConfettiLayer : public engine::UIGraphic {
 public:
  ConfettiLayer() : UIGraphic(false) {}

  int count = 140;
  engine::Vec2 speed{50, 300};        // canvas units per second, downwards at the start
  engine::Vec2 lifetime{3.5f, 5.5f};  // seconds
  engine::Vec2 size{16, 26};          // a strip's half length, canvas units
  float gravity = 700;                // canvas units per second squared
  // Fraction of speed lost per second: with gravity, paper settles at gravity / drag.
  float drag = 2.5f;
  std::vector<engine::Color> colors;

  // A shower across the whole width, from the upper half of the rectangle and above its top.
  void emit();
  void clear() { strips_.clear(); }
  int aliveCount() const { return static_cast<int>(strips_.size()); }

  void describe(engine::Fields& f) override;
  void update() override;
  void draw(engine::Painter& painter, const glm::mat3& toScreen, engine::Rect rect) override;

 private:
  struct Strip {
    engine::Vec2 position, velocity;  // in the rectangle, from its bottom-left, y up
    float age, lifetime, length, spin, spinSpeed, sway;
    engine::Color color;
  };
  float pick(engine::Vec2 range);

  std::vector<Strip> strips_;
  std::mt19937 random_{424242u};
  engine::Vec2 area_{1080, 1920};  // the rectangle at the last shower
};
