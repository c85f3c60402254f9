/*
 * Implements the painter interface by appending a Call to one list for each drawing or clipping
 * request, so a test can read back both the content and the order. Fields that a kind of call
 * doesn't use keep their defaults. Text measurement is a fixed formula, which keeps layout
 * expectations independent of fonts.
 */
#pragma once
// A painter that draws nothing and records every call, for checking what the UI draws and in
// which order. Text is measured as 0.5 x pixel size per byte, one line high.
#include <string>
#include <vector>

#include "engine/render/Painter.h"

namespace test {

class PainterLog : public engine::Painter {
 public:
  enum class Kind { Geometry, Text, PushClip, PopClip };
  struct Call {
    Kind kind = Kind::Geometry;
    std::vector<engine::Vertex> vertices;  // geometry
    const engine::Texture* texture = nullptr;
    std::string text;  // text
    float pixelSize = 0;
    // For geometry this is the first vertex's colour, or the default when there are no vertices.
    engine::Color color;
    engine::Rect box;  // text box or clip
    engine::TextAlign align = engine::TextAlign::Center;
    engine::TextStyle style;  // styled text
  };

  PainterLog(int width = 1080, int height = 1920) : width_(width), height_(height) {}
  int width() const override { return width_; }
  int height() const override { return height_; }

  // Copies the vertices, because a span doesn't own what it points at. The indices aren't kept.
  void drawGeometry(std::span<const engine::Vertex> vertices, std::span<const int>,
                    const engine::Texture* texture) override {
    Call c;
    c.vertices.assign(vertices.begin(), vertices.end());
    c.texture = texture;
    if (!vertices.empty()) c.color = vertices[0].color;
    calls.push_back(std::move(c));
  }
  void drawText(std::string_view utf8, float pixelSize, engine::Color color, engine::Rect box,
                engine::TextAlign align) override {
    Call c;
    c.kind = Kind::Text;
    c.text = std::string(utf8);
    c.pixelSize = pixelSize;
    c.color = color;
    c.box = box;
    c.align = align;
    calls.push_back(std::move(c));
  }
  // Logs a single Text call through drawText and then adds the style to that entry, so the push
  // must come first.
  void drawStyledText(std::string_view utf8, float pixelSize, engine::Color color, engine::Rect box,
                      engine::TextAlign align, const engine::TextStyle& style) override {
    drawText(utf8, pixelSize, color, box, align);
    calls.back().style = style;
  }
  // Five ASCII characters at pixel size 40 measure 100 x 40; a character of two UTF-8 bytes counts
  // twice.
  engine::Vec2 measureText(std::string_view utf8, float pixelSize) override {
    return {0.5f * pixelSize * static_cast<float>(utf8.size()), pixelSize};
  }
  void pushClip(engine::Rect clip) override {
    Call c;
    c.kind = Kind::PushClip;
    c.box = clip;
    calls.push_back(std::move(c));
  }
  void popClip() override {
    Call c;
    c.kind = Kind::PopClip;
    calls.push_back(std::move(c));
  }

  // Bounds of a geometry call's vertices.
  static engine::Rect bounds(const Call& c) {
    // at(0) throws on a call without vertices, such as a text call. Vertices at (10, 20) and (30,
    // 50) give {10, 20, 20, 30}.
    engine::Vec2 lo = c.vertices.at(0).position, hi = lo;
    for (const auto& v : c.vertices) lo = glm::min(lo, v.position), hi = glm::max(hi, v.position);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }

  std::vector<Call> calls;

 private:
  int width_, height_;
};

}  // namespace test
