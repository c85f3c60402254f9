#pragma once
// UTF-8 text at its node's world position, facing the screen: the gates' "x3" values. Its
// height is `fontSize` world units (times the node's y scale), so it shrinks with distance.
// The alignment says which point of the text sits on the node (Center: its middle). An outline
// (a colour and a width as a fraction of the height) rings the glyphs so the text reads over
// whatever moves behind it. `display` sets it in the display face, heavy enough for numbers read
// at a glance over a crowd of balls.
#include <string>

#include "engine/render/WorldRenderer.h"

namespace engine {

class TextLabel3D : public WorldRenderer {
 public:
  const std::string& text() const { return text_; }
  void setText(std::string utf8) { text_ = std::move(utf8); }
  float fontSize() const { return fontSize_; }
  void setFontSize(float worldUnits) { fontSize_ = worldUnits; }
  TextAlign alignment() const { return align_; }
  void setAlignment(TextAlign a) { align_ = a; }
  Color outlineColor() const { return outlineColor_; }
  float outlineWidth() const { return outlineWidth_; }
  void setOutline(Color c, float widthOfHeight) {
    outlineColor_ = c;
    outlineWidth_ = widthOfHeight;
  }

  bool display() const { return display_; }
  void setDisplay(bool on) { display_ = on; }

  void describe(Fields& f) override;
  void render(Painter& painter, const Camera::Projection& view) override;

 private:
  std::string text_;
  float fontSize_ = 1.0f;
  TextAlign align_ = TextAlign::Center;
  Color outlineColor_{0, 0, 0, 0};
  float outlineWidth_ = 0;
  bool display_ = false;
};

}  // namespace engine
