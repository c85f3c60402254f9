#pragma once
// An RGBA colour with components in [0, 1].
namespace engine {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
  static constexpr Color rgb(int r8, int g8, int b8, int a8 = 255) {
    return {r8 / 255.0f, g8 / 255.0f, b8 / 255.0f, a8 / 255.0f};
  }
  friend constexpr bool operator==(const Color&, const Color&) = default;
};

}  // namespace engine
