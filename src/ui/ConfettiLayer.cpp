/*
 * Simulates and paints a shower of particles held in strips_. emit appends strips with random
 * places, speeds and lifetimes, update moves them by game time and removes the finished ones, and
 * draw turns each into a coloured quad without changing it. Calling emit again adds to the strips
 * still falling.
 */
#include "ui/ConfettiLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/data/Fields.h"
#include "engine/ui/RectTransform.h"

float ConfettiLayer::pick(engine::Vec2 range) {
  // The distribution requires min <= max; a reversed range collapses to its first value instead.
  return std::uniform_real_distribution<float>(range.x, std::max(range.x, range.y))(random_);
}

void ConfettiLayer::emit() {
  // With no colours, size() - 1 below would wrap round to a huge index, so one default colour is
  // added and stays in the list.
  if (colors.empty()) colors.push_back(engine::Color{});
  if (const engine::RectTransform* rt = rectTransform()) area_ = rt->size();
  std::uniform_int_distribution<std::size_t> colour(0, colors.size() - 1);
  for (int i = 0; i < count; ++i) {
    Strip s{};
    // Part of it shows at once, the rest comes down from above the top over the next seconds.
    s.position = {pick({0, area_.x}), area_.y * pick({0.45f, 1.25f})};
    // pick(speed) is negated because y points up and strips start out falling.
    s.velocity = {pick({-220, 220}), -pick(speed)};
    s.lifetime = pick(lifetime);
    s.length = pick(size);
    s.spin = pick({0, 6.283f});
    s.spinSpeed = pick({-9, 9});
    s.sway = pick({0, 6.283f});
    s.color = colors[colour(random_)];
    strips_.push_back(s);
  }
}

void ConfettiLayer::update() {
  const float dt = scene().time().deltaTime();
  if (dt <= 0 || strips_.empty()) return;
  // At a drag of 2.5, a 0.02 s frame keeps 0.95 of the velocity. A frame longer than 0.4 s would
  // make the factor negative and throw strips backwards, hence the floor at 0.
  const float keep = std::max(0.0f, 1.0f - drag * dt);
  for (Strip& s : strips_) {
    s.age += dt;
    s.velocity = s.velocity * keep + engine::Vec2(0, -gravity * dt);
    // Paper flutters: a side-to-side sway on top of its drift.
    s.position += (s.velocity + engine::Vec2(std::sin(s.age * 3.0f + s.sway) * 90.0f, 0)) * dt;
    s.spin += s.spinSpeed * dt;
  }
  // Positions are strip centres, so the margin of 100 below the bottom edge lets a strip of the
  // default sizes leave the rectangle entirely before it is removed.
  std::erase_if(strips_, [](const Strip& s) { return s.age >= s.lifetime || s.position.y < -100; });
}

void ConfettiLayer::draw(engine::Painter& painter, const glm::mat3& toScreen, engine::Rect rect) {
  const engine::Color tint = drawnColor();
  if (tint.a <= 0) return;
  // Two triangles sharing the diagonal between corners 0 and 2, so the corners below must go round
  // the quad in order.
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  engine::Vertex quad[4];
  for (const Strip& s : strips_) {
    // Full strength until the last fifth of its life, then a quick fade; the flip narrows the
    // strip (seen edge-on) and darkens its back a little.
    const float fade = std::min(1.0f, (1.0f - s.age / s.lifetime) * 5.0f);
    const float flip = std::cos(s.spin * 1.7f);
    const float shade = flip < 0 ? 0.75f : 1.0f;
    const engine::Color c{s.color.r * tint.r * shade, s.color.g * tint.g * shade, s.color.b * tint.b * shade,
                          s.color.a * tint.a * fade};
    const engine::Vec2 along{std::cos(s.spin) * s.length, std::sin(s.spin) * s.length};
    // At right angles to along and half its length when seen flat. With length 20, spin 0 and flip
    // 0.5, along is (20, 0) and across (0, 5): a strip 40 by 10.
    const engine::Vec2 across{-along.y * 0.5f * flip, along.x * 0.5f * flip};
    const engine::Vec2 at{rect.x + s.position.x, rect.y + s.position.y};
    const engine::Vec2 corners[4] = {at - along - across, at + along - across, at + along + across,
                                     at - along + across};
    for (int i = 0; i < 4; ++i) quad[i] = {engine::RectTransform::apply(toScreen, corners[i]), c};
    painter.drawGeometry(quad, kIndices);
  }
}

void ConfettiLayer::describe(engine::Fields& f) {
  UIGraphic::describe(f);
  f.field("count", count);
  f.field("speed", speed);
  f.field("lifetime", lifetime);
  f.field("size", size);
  f.field("gravity", gravity);
  f.field("drag", drag);
  f.field("colors", colors);
  f.check("count", count >= 0, "must be >= 0");
  f.check("lifetime", lifetime.x > 0 && lifetime.y >= lifetime.x, "needs 0 < min <= max");
}
