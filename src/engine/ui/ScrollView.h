#pragma once
// A scrolling list: a viewport (by default the scroll view's own rectangle, clipped with a rect
// mask) and a content element inside it that the pointer drags and the mouse wheel moves. The
// content is clamped so it never leaves a gap inside the viewport; content smaller than the
// viewport sticks to its top (and left). Only the enabled axes move (vertical by default).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class RectTransform;

class ScrollView : public Component {
 public:
  RectTransform* content() const;
  void setContent(RectTransform* content);
  RectTransform* viewport() const;
  void setViewport(RectTransform* viewport);
  bool horizontal() const { return horizontal_; }
  void setHorizontal(bool on) { horizontal_ = on; }
  bool vertical() const { return vertical_; }
  void setVertical(bool on) { vertical_ = on; }
  // Reference units moved by one notch of the mouse wheel.
  float wheelStep() const { return wheelStep_; }
  void setWheelStep(float units) { wheelStep_ = units; }

  // Moves the content by `delta` viewport units on the enabled axes, then clamps it.
  void scrollBy(Vec2 delta);
  // Wheel notches as the platform reports them (y > 0: away from the user, towards the top).
  void scrollWheel(Vec2 notches) { scrollBy(-notches * wheelStep_); }
  // Puts the content back inside the limits.
  void clampContent();

  // Dragging with the pointer, in canvas units; the event system calls these.
  void beginDrag(Vec2 canvasPoint);
  void dragTo(Vec2 canvasPoint);
  void endDrag() { dragging_ = false; }
  bool dragging() const { return dragging_; }

  void describe(Fields& f) override;
  void awake() override;
  void onDisable() override { dragging_ = false; }
  // Content whose size changed is clamped again at the end of the frame.
  void lateUpdate() override;

 private:
  void ensureMask();
  // Adds a displacement in viewport units to the content's anchored position.
  void moveContent(Vec2 base, Vec2 viewportDelta);

  Ref<RectTransform> content_;
  Ref<RectTransform> viewport_;
  bool horizontal_ = false;
  bool vertical_ = true;
  float wheelStep_ = 100;
  bool dragging_ = false;
  Vec2 dragStart_{0, 0};
  Vec2 contentStart_{0, 0};
};

}  // namespace engine
