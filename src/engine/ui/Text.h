#pragma once
// A UI text label: UTF-8 text (Chinese included) laid out in its rectangle with an alignment, at
// a font size in reference units. Text is drawn upright: the label's scale changes its size, a
// rotation moves its box but does not turn the glyphs. Not a pointer target unless asked.
// A label given a text key shows that key's text in the current language (TextTable), and
// follows the language when it changes; setting a text outright drops the key. Titles and big
// numbers are set in the display face, with an outline and a drop shadow (reference units).
// In data a label names its size from the type scale ("textSize": "button"); code may set any size.
#include <cstdint>
#include <string>

#include "engine/ui/UIGraphic.h"

namespace engine {

class Text : public UIGraphic {
 public:
  Text() : UIGraphic(false) {}

  const std::string& text() const {
    refresh();
    return text_;
  }
  void setText(std::string utf8) {
    key_.clear();
    text_ = std::move(utf8);
  }
  const std::string& textKey() const { return key_; }
  void setTextKey(std::string key);
  float fontSize() const { return fontSize_; }
  void setFontSize(float size) {
    fontSize_ = size;
    type_.clear();
  }
  // The type scale's name of the size ("caption", "title"...); empty when code set the size.
  const std::string& textSize() const { return type_; }
  TextAlign alignment() const { return alignment_; }
  void setAlignment(TextAlign align) { alignment_ = align; }
  // A text cursor drawn after the last character (input fields use it).
  bool caretVisible() const { return caretVisible_; }
  const TextStyle& style() const { return style_; }
  void setStyle(const TextStyle& style) { style_ = style; }
  void setCaretVisible(bool visible) { caretVisible_ = visible; }
  // A label that shows what code or the player gives it (names, counters) draws a text too wide
  // for its box smaller, so it never spills out; fixed texts are written to fit instead.
  bool shrinkToFit() const { return shrinkToFit_; }
  void setShrinkToFit(bool shrink) { shrinkToFit_ = shrink; }
  // How wide the text was last drawn, outline included, in the label's own units (a text drawn
  // smaller to fit counts as drawn); 0 before it is first drawn. Layouts that follow a text's
  // width read it.
  float drawnWidth() const { return drawnWidth_; }

  void describe(Fields& f) override;
  void draw(Painter& painter, const glm::mat3& toScreen, Rect rect) override;

 private:
  // Reads the key's text again when the language has changed since.
  void refresh() const;

  std::string key_;
  mutable std::string text_;
  mutable std::uint64_t seenVersion_ = 0;
  float fontSize_ = 40;
  std::string type_;  // the type scale's name, or empty
  TextAlign alignment_ = TextAlign::Center;
  bool caretVisible_ = false;
  bool shrinkToFit_ = false;
  TextStyle style_;  // widths and offsets in reference units
  float drawnWidth_ = 0;
  std::string measured_;  // the text and pixel size drawnWidth_ was measured for
  float measuredSize_ = 0, measuredWidth_ = 0;  // pixels
};

}  // namespace engine
