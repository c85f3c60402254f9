#include "engine/render/TextLabel3D.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/data/Fields.h"
#include "engine/render/TextAlignChoice.h"

namespace engine {

void TextLabel3D::render(Painter& painter, const Camera::Projection& view) {
  if (text_.empty() || color().a <= 0) return;
  const Vec3 c = view.toCamera(node().position());
  if (c.z < view.nearClip || c.z > view.farClip) return;
  const float pixelSize = fontSize_ * std::abs(node().lossyScale().y) * view.focal / c.z;
  const Vec2 at = view.toPainter(c);
  const Color fill = color();
  const float ring = outlineWidth_ * pixelSize;
  if (outlineColor_.a > 0 && ring >= 0.5f) {
    // Eight copies around the text: a ring as thick as `ring`, cheap with cached glyphs.
    const Color edge = outlineColor_.withAlpha(outlineColor_.a * fill.a);
    constexpr float kDiagonal = 0.7071f;
    const Vec2 steps[8] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1},
                           {kDiagonal, kDiagonal}, {-kDiagonal, kDiagonal}, {kDiagonal, -kDiagonal}, {-kDiagonal, -kDiagonal}};
    for (const Vec2 s : steps) painter.drawText(text_, pixelSize, edge, {at.x + s.x * ring, at.y + s.y * ring, 0, 0}, align_);
  }
  painter.drawText(text_, pixelSize, fill, {at.x, at.y, 0, 0}, align_);
}

void TextLabel3D::describe(Fields& f) {
  WorldRenderer::describe(f);
  f.field("text", text_);
  f.field("fontSize", fontSize_);
  textAlignChoice(f, "alignment", align_);
  f.field("outlineColor", outlineColor_);
  f.field("outlineWidth", outlineWidth_);
  f.check("fontSize", fontSize_ > 0, "must be greater than 0");
  f.check("outlineWidth", outlineWidth_ >= 0 && outlineWidth_ <= 0.5f, "must be between 0 and 0.5");
}

}  // namespace engine
