#pragma once
// A UI text label: UTF-8 text (Chinese included) laid out in its rectangle with an alignment, at
// a font size in reference units. Text is drawn upright: the label's scale changes its size, a
// rotation moves its box but does not turn the glyphs. Not a pointer target unless asked.
#include <string>

#include "engine/ui/UIGraphic.h"

namespace engine {

class Text : public UIGraphic {
 public:
  Text() : UIGraphic(false) {}

  const std::string& text() const { return text_; }
  void setText(std::string utf8) { text_ = std::move(utf8); }
  float fontSize() const { return fontSize_; }
  void setFontSize(float size) { fontSize_ = size; }
  TextAlign alignment() const { return alignment_; }
  void setAlignment(TextAlign align) { alignment_ = align; }
  // A text cursor drawn after the last character (input fields use it).
  bool caretVisible() const { return caretVisible_; }
  void setCaretVisible(bool visible) { caretVisible_ = visible; }

  void describe(Fields& f) override;
  void draw(Painter& painter, const glm::mat3& toScreen, Rect rect) override;

 private:
  std::string text_;
  float fontSize_ = 40;
  TextAlign alignment_ = TextAlign::Center;
  bool caretVisible_ = false;
};

}  // namespace engine
