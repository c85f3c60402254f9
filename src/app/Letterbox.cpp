/*
 * Fits a game rectangle into an output and converts points and rectangles between the two. The two
 * toGame methods flip the y axis, while toOutput only shifts, since both its spaces run down from
 * the top.
 */
#include "app/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace app {

Letterbox Letterbox::fit(int outputWidth, int outputHeight, float aspect) {
  // At least 1 each, so a window of no height cannot divide by zero below.
  const float w = static_cast<float>(std::max(outputWidth, 1)), h = static_cast<float>(std::max(outputHeight, 1));
  Letterbox box;
  if (w / h > aspect) {  // too wide: bars left and right
    // For 1920x1080 at 9:16, 607.5 rounds to 608 and each bar is 656 wide.
    const float gw = std::max(1.0f, std::round(h * aspect));
    box.area_ = {std::floor((w - gw) / 2), 0, gw, h};
  } else {  // too tall: bars above and below
    const float gh = std::max(1.0f, std::round(w / aspect));
    box.area_ = {0, std::floor((h - gh) / 2), w, gh};
  }
  return box;
}

std::optional<engine::Vec2> Letterbox::toGame(engine::Vec2 output) const {
  const float x = output.x - area_.x, y = output.y - area_.y;
  if (x < 0 || y < 0 || x >= area_.w || y >= area_.h) return std::nullopt;
  return engine::Vec2(x, area_.h - y);
}

engine::Vec2 Letterbox::toGameClamped(engine::Vec2 output) const {
  const float x = std::clamp(output.x - area_.x, 0.0f, area_.w);
  const float y = std::clamp(output.y - area_.y, 0.0f, area_.h);
  return {x, area_.h - y};
}

engine::Rect Letterbox::toOutput(engine::Rect game) const { return {game.x + area_.x, game.y + area_.y, game.w, game.h}; }

}  // namespace app
