/*
 * Draws a string inside its box with an optional caret after it, and keeps keyed text in step with
 * the shared text table. Drawing first refreshes the text, then converts sizes from reference
 * units to pixels, measures, shrinks if asked and places the caret using the final size. The
 * measured width is kept between frames until the text or its pixel size changes.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/data/Fields.h"
#include "engine/data/TextTable.h"
#include "engine/data/TypeScale.h"
#include "engine/render/TextAlignChoice.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
constexpr float kCaretWidth = 4;  // reference units
}  // namespace

void Text::setTextKey(std::string key) {
  key_ = std::move(key);
  // Zero marks the key as not looked up yet, which forces the lookup in refresh().
  seenVersion_ = 0;
  refresh();
}

void Text::refresh() const {
  if (key_.empty()) return;
  const TextTable& table = TextTable::shared();
  // Looks the key up again only when the table's version has moved on, so draw() can call this
  // every frame and still pick up a changed table.
  if (seenVersion_ == table.version() && seenVersion_ != 0) return;
  text_ = table.text(key_);
  seenVersion_ = table.version();
}

void Text::draw(Painter& painter, const glm::mat3& toScreen, Rect rect) {
  refresh();
  const Color c = drawnColor();
  if (c.a <= 0 || (text_.empty() && !caretVisible_)) return;
  const Rect box = RectTransform::bounds(toScreen, rect);
  // The length of the second column is the number of pixels per unit along y: a font size of 20 at
  // scale 1.5 is drawn at 30 pixels.
  const float scale = glm::length(Vec2(toScreen[1]));
  float pixelSize = fontSize_ * scale;
  if (pixelSize <= 0) return;
  if (!text_.empty()) {
    // Scaled on a copy, since style_ stays in reference units and would otherwise grow or shrink
    // with every frame.
    TextStyle style = style_;
    style.outline *= scale;
    style.shadowOffset *= scale;
    // One measure per new text or size, not per frame.
    if (text_ != measured_ || pixelSize != measuredSize_) {
      // Records the size before any shrinking, which is what the next frame compares with; the
      // shrunk size would never match and would force a new measure.
      measured_ = text_, measuredSize_ = pixelSize;
      measuredWidth_ = painter.measureStyledText(text_, pixelSize, style).x;
    }
    float width = measuredWidth_;
    if (shrinkToFit_ && box.w > 0 && width > box.w) {
      // Text 200 pixels wide in a box of 150 gets k = 0.75, so 40-pixel type becomes 30. The
      // outline and shadow shrink along with it to keep their proportions.
      const float k = box.w / width;
      pixelSize *= k;
      style.outline *= k;
      style.shadowOffset *= k;
      width = box.w;
    }
    drawnWidth_ = width / scale;
    painter.drawStyledText(text_, pixelSize, c, box, alignment_, style);
  }
  if (!caretVisible_) return;

  // Measured at the final pixelSize, after shrinking, so the caret follows the text as drawn.
  const float textWidth = text_.empty() ? 0 : painter.measureText(text_, pixelSize).x;
  // The alignment values run row by row, three to a row: value 5 gives column 2 and row 1, the
  // right edge at middle height.
  const int column = static_cast<int>(alignment_) % 3, row = static_cast<int>(alignment_) / 3;
  // The right end of the text. Centred text 40 wide in a box from 0 to 100 ends at (100 + 40) / 2
  // = 70.
  const float right = column == 0   ? box.x + textWidth
                      : column == 1 ? box.x + (box.w + textWidth) / 2
                                    : box.x + box.w;
  const float top = row == 0 ? box.y : row == 1 ? box.y + (box.h - pixelSize) / 2 : box.y + box.h - pixelSize;
  // Stays at least one pixel wide when the scale is small.
  const float w = std::max(1.0f, kCaretWidth * scale);
  const Vertex v[4] = {{{right, top}, c}, {{right + w, top}, c}, {{right + w, top + pixelSize}, c},
                       {{right, top + pixelSize}, c}};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  painter.drawGeometry(v, idx);
}

void Text::describe(Fields& f) {
  UIGraphic::describe(f);
  f.field("text", text_);
  f.field("textKey", key_);
  f.check("textKey", key_.empty() || TextTable::shared().has(key_), "no text of that key in the text tables");
  f.field("textSize", type_);
  const TypeScale& scale = TypeScale::shared();
  // A known size name replaces the font size on reading; an unknown one leaves it alone and is
  // reported by the check that follows.
  if (f.mode() == Fields::Mode::Read && scale.has(type_)) fontSize_ = scale.size(type_);
  f.check("textSize", type_.empty() || scale.has(type_), "expected a text size of the type scale: one of " + scale.names());
  f.field("shrinkToFit", shrinkToFit_);
  f.field("display", style_.display);
  f.field("outline", style_.outline);
  f.field("outlineColor", style_.outlineColor);
  f.field("shadow", style_.shadowOffset);
  f.field("shadowColor", style_.shadowColor);
  f.check("outline", style_.outline >= 0 && style_.outline <= 40, "must be from 0 to 40 reference units");
  textAlignChoice(f, "alignment", alignment_);
}

}  // namespace engine
