#pragma once
// The game area inside a window's drawable output: the largest 9:16 rectangle, centred, with
// bars on the other sides. Maps output pixels to game pixels with the origin at the bottom-left
// (as engine::Input wants them).
#include <optional>

#include "engine/render/Painter.h"

namespace app {

class Letterbox {
 public:
  static constexpr float kAspect = 9.0f / 16.0f;  // width over height

  static Letterbox fit(int outputWidth, int outputHeight, float aspect = kAspect);

  // In output pixels, top-left origin.
  const engine::Rect& area() const { return area_; }
  int gameWidth() const { return static_cast<int>(area_.w); }
  int gameHeight() const { return static_cast<int>(area_.h); }

  // The game pixel of an output pixel, or none when it lies in a bar.
  std::optional<engine::Vec2> toGame(engine::Vec2 output) const;
  // The same, clamped onto the game area (a drag that leaves it keeps its edge position).
  engine::Vec2 toGameClamped(engine::Vec2 output) const;
  // A rectangle in game painter pixels (top-left origin) back to output pixels.
  engine::Rect toOutput(engine::Rect game) const;

 private:
  engine::Rect area_;
};

}  // namespace app
