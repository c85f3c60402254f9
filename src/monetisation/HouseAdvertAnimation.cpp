#include "monetisation/HouseAdvertAnimation.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Math.h"
#include "engine/data/Fields.h"
#include "engine/render/Shapes.h"
#include "engine/ui/RectTransform.h"

namespace {

using engine::Color;
using engine::Vec2;

// Triangles gathered in the element's own units and drawn in one call.
struct Mesh {
  const glm::mat3& toScreen;
  std::vector<engine::Vertex> vertices;
  std::vector<int> indices;

  void add(const std::vector<Vec2>& points, const std::vector<int>& triangles, Color color) {
    const int base = static_cast<int>(vertices.size());
    for (Vec2 p : points) vertices.push_back({engine::RectTransform::apply(toScreen, p), color});
    for (int i : triangles) indices.push_back(base + i);
  }
  // A rectangle with one colour at the bottom and another at the top.
  void gradient(Vec2 min, Vec2 max, Color bottom, Color top) {
    const int base = static_cast<int>(vertices.size());
    for (Vec2 p : {min, Vec2{max.x, min.y}, max, Vec2{min.x, max.y}})
      vertices.push_back({engine::RectTransform::apply(toScreen, p), p.y == min.y ? bottom : top});
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
  }
  void roundedRect(Vec2 min, Vec2 max, float radius, Color color) {
    std::vector<Vec2> points;
    std::vector<int> triangles;
    engine::shapes::roundedRectTriangles(min, max, radius, 6, points, triangles);
    add(points, triangles, color);
  }
  void circle(Vec2 centre, float radius, Color color) {
    std::vector<Vec2> points;
    std::vector<int> triangles;
    engine::shapes::circleTriangles(centre, radius, 20, points, triangles);
    add(points, triangles, color);
  }
};

float smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

}  // namespace

void HouseAdvertAnimation::describe(engine::Fields& f) {
  UIGraphic::describe(f);
  f.field("loopSeconds", loopSeconds_);
  f.check("loopSeconds", loopSeconds_ > 0, "must be above 0");
}

void HouseAdvertAnimation::draw(engine::Painter& painter, const glm::mat3& toScreen, engine::Rect r) {
  const Color white{1, 1, 1, 1};
  const float u = std::min(r.w, r.h) / 100;  // one hundredth of the short side
  const auto at = [&](float x, float y) { return Vec2{r.x + x * r.w, r.y + y * r.h}; };
  const float phase = std::fmod(time_, loopSeconds_) / loopSeconds_;

  Mesh mesh{toScreen, {}, {}};
  // The arena: blue floor below the bar, red above, as in the game.
  const float barY = 0.62f + 0.12f * smooth((phase - 0.45f) / 0.4f);
  mesh.gradient(at(0, 0), at(1, barY), Color::rgb(30, 58, 138), Color::rgb(96, 165, 250));
  mesh.gradient(at(0, barY), at(1, 1), Color::rgb(252, 165, 165), Color::rgb(153, 27, 27));
  mesh.roundedRect(at(0.04f, barY) - Vec2{0, 2.2f * u}, at(0.96f, barY) + Vec2{0, 2.2f * u}, 2 * u, white);

  // The gate, flashing as the balls cross it.
  const float gateY = 0.34f;
  const float flash = std::max(0.0f, 1 - std::abs(phase - 0.3f) * 8);
  mesh.roundedRect(at(0.3f, gateY - 0.05f), at(0.7f, gateY + 0.05f), 3 * u,
                   Color{0.3f + 0.7f * flash, 0.9f, 0.45f + 0.55f * flash, 0.55f + 0.3f * flash});

  // One ball rises to the gate, then three fan out from it to the bar.
  const Vec2 cannon = at(0.5f, 0.07f);
  mesh.circle(cannon, 7 * u, Color::rgb(37, 99, 235));
  mesh.roundedRect(cannon - Vec2{2.2f * u, 0}, cannon + Vec2{2.2f * u, 11 * u}, 1.5f * u, Color::rgb(30, 64, 175));
  const float ball = 3.2f * u;
  if (phase < 0.3f) {
    const float t = phase / 0.3f;
    mesh.circle(cannon + (at(0.5f, gateY) - cannon) * t, ball, white);
  } else if (phase < 0.6f) {
    const float t = (phase - 0.3f) / 0.3f;
    for (float dx : {-0.22f, 0.0f, 0.22f}) {
      const Vec2 from = at(0.5f, gateY), to = at(0.5f + dx, barY - 0.04f);
      mesh.circle(from + (to - from) * t, ball, white);
    }
  }
  painter.drawGeometry(mesh.vertices, mesh.indices);

  // The gate's label and, at the push, a "+3" rising from the bar.
  const float scale = glm::length(Vec2(toScreen[1]));
  const engine::Rect gate =
      engine::RectTransform::bounds(toScreen, {r.x + 0.3f * r.w, r.y + (gateY - 0.05f) * r.h, 0.4f * r.w, 0.1f * r.h});
  // Set in the display face with a dark outline, so a white ball crossing it never hides it.
  const float labelSize = 7 * u * scale * (1 + 0.25f * flash);
  engine::TextStyle outlined;
  outlined.display = true;
  outlined.outline = std::max(1.0f, 0.12f * labelSize);
  outlined.outlineColor = Color::rgb(6, 78, 59);
  painter.drawStyledText("×3", labelSize, white, gate, engine::TextAlign::Center, outlined);
  if (phase > 0.55f) {
    const float rise = (phase - 0.55f) / 0.45f;
    const engine::Rect plus =
        engine::RectTransform::bounds(toScreen, {r.x, r.y + (barY + 0.04f + 0.1f * rise) * r.h, r.w, 0.1f * r.h});
    painter.drawText("+3", 8 * u * scale, Color{1, 1, 1, 1 - rise}, plus, engine::TextAlign::Center);
  }
}
