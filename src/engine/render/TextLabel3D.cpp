/*
 * Projects the node's position through the camera, derives a pixel size from its depth, and hands
 * the text to the painter with an optional outline. Labels outside the clip range draw nothing.
 */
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
  // Perspective scaling: size 1, y scale -2, focal 800 and depth 10 give 160 pixels. The absolute
  // value keeps a mirrored node's size positive.
  const float pixelSize = fontSize_ * std::abs(node().lossyScale().y) * view.focal / c.z;
  const Vec2 at = view.toPainter(c);
  // Whole pixels: a label punching in scale keeps one styled picture per size, not one per frame.
  const float ring = std::round(outlineWidth_ * std::round(pixelSize));
  TextStyle style;
  style.display = display_;
  // Width 0.1 at 24.3 pixels gives a ring of 2; at 4.4 it rounds to 0 and no outline is set.
  if (outlineColor_.a > 0 && ring >= 1) {
    style.outline = ring;
    style.outlineColor = outlineColor_;
  }
  painter.drawStyledText(text_, pixelSize, color(), {at.x, at.y, 0, 0}, align_, style);
}

void TextLabel3D::describe(Fields& f) {
  WorldRenderer::describe(f);
  f.field("text", text_);
  f.field("fontSize", fontSize_);
  textAlignChoice(f, "alignment", align_);
  f.field("outlineColor", outlineColor_);
  f.field("outlineWidth", outlineWidth_);
  f.field("display", display_);
  f.check("fontSize", fontSize_ > 0, "must be greater than 0");
  f.check("outlineWidth", outlineWidth_ >= 0 && outlineWidth_ <= 0.5f, "must be between 0 and 0.5");
}

}  // namespace engine
