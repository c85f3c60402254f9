#pragma once
// Turns the primary pointer into UI events, once per frame in its update (create it early in the
// scene so it runs before the game's components). A press goes to the topmost UI element under
// the pointer (pointer-down notifications, button presses, input-field focus, scroll-view drags);
// a press that hits no UI element goes to the world object the world picker finds. One per scene.
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Painter.h"
#include "engine/Ref.h"

namespace engine {

class Button;
class Canvas;
class InputField;
class Node;
class Scene;
class ScrollView;
class UIGraphic;

class EventSystem : public Component {
 public:
  // The node under a screen point (pixels, origin bottom-left) among the world objects, or null.
  using WorldPicker = std::function<Node*(Vec2 screenPoint)>;
  // One UI element under the pointer; the pointers are for immediate use (until the UI tree
  // next changes).
  struct Hit {
    UIGraphic* graphic;
    Node* node;
  };

  // Every raycast target under `screenPoint` (pixels, origin bottom-left) on all canvases,
  // topmost first.
  std::vector<Hit> raycastAll(Vec2 screenPoint) const;
  // Whether any UI element lies under the pointer's current position.
  bool isPointerOverUI() const;

  void setWorldPicker(WorldPicker picker) { worldPicker_ = std::move(picker); }
  // Pointer travel (reference units) after which a press inside a scroll view becomes a drag.
  float dragThreshold() const { return dragThreshold_; }
  void setDragThreshold(float units) { dragThreshold_ = units; }

  // The field receiving text; the window runner sends typed text to it.
  InputField* focusedField() const;
  void setFocus(InputField* field);
  void clearFocus();

  // The scene's first running event system, or null.
  static EventSystem* of(Scene& scene);

  void describe(Fields& f) override;
  void update() override;
  void onDisable() override;

 private:
  void press(Vec2 screen);
  void hold(Vec2 screen);
  void release(Vec2 screen);
  void dropStale();
  Button* buttonUnder(Vec2 screen) const;
  Vec2 toCanvasOf(const Component& c, Vec2 screen) const;
  Rect screenRectOf(const InputField& field) const;
  static void deliverPointerDown(Node& node, const PointerEvent& event);

  WorldPicker worldPicker_;
  float dragThreshold_ = 20;
  Ref<Button> pressedButton_;
  Ref<ScrollView> dragCandidate_;
  Ref<ScrollView> dragging_;
  Vec2 pressScreen_{0, 0};
  Ref<InputField> focused_;
  bool textInputOn_ = false;
};

}  // namespace engine
