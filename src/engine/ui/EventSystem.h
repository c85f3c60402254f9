#pragma once
// Turns the primary pointer into UI events, once per frame in its update (create it early in the
// scene so it runs before the game's components). A press goes to the topmost UI element under
// the pointer (pointer-down notifications, button presses, input-field focus, scroll-view drags);
// a press that hits no UI element goes to the world object the world picker finds. One per scene.
// Without a picker of its own it uses pickWorldObject: the scene's camera and its colliders.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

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
  // Whether the pointer's latest press landed on a UI element, as it was at that moment: a
  // control the press hid or swapped away (a popup it closed, a screen it left) still counts.
  bool pressBeganOnUI() const { return pressBeganOnUI_; }

  // Replaces the default picker (pickWorldObject); an empty picker restores it.
  void setWorldPicker(WorldPicker picker) { worldPicker_ = std::move(picker); }
  // The default picker. The ray through `screenPoint` from the camera the scene is drawn with
  // finds the nearest 3D collider; failing that, the first created 2D collider under the point
  // where the ray crosses the z = 0 plane (the 2D world's plane; a tiny box overlap, so a
  // collider containing the point counts, which a 2D ray cast from inside it would miss).
  // Returns the collider's node, or null (also when the scene has no running camera).
  static Node* pickWorldObject(Scene& scene, Vec2 screenPoint);
  // Pointer travel (reference units) after which a press inside a scroll view becomes a drag.
  float dragThreshold() const { return dragThreshold_; }
  void setDragThreshold(float units) { dragThreshold_ = units; }

  // The focused field; it holds the shared TextInput while it has the focus.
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
  static void deliverPointerDown(Node& node, const PointerEvent& event);

  WorldPicker worldPicker_;
  float dragThreshold_ = 20;
  Ref<Button> pressedButton_;
  Ref<ScrollView> dragCandidate_;
  Ref<ScrollView> dragging_;
  Vec2 pressScreen_{0, 0};
  bool pressBeganOnUI_ = false;
  Ref<InputField> focused_;
};

}  // namespace engine
