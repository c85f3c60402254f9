#pragma once
// Layout of a UI element inside its parent rectangle, in canvas reference units (y up): anchors
// and pivot in [0, 1] of the parent, the anchored position of the pivot relative to the anchors,
// and the size added to the anchors' span. Rotation (about z) and scale come from the node.
//
// A rect transform whose parent node has no rect transform is a layout root (a canvas): its
// rectangle is its size delta, with its bottom-left corner at the canvas origin.
#include <array>

#include <glm/mat3x3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Painter.h"

namespace engine {

class RectTransform : public Component {
 public:
  // Where an element lies: its rectangle in its own units, relative to its pivot (x, y is the
  // bottom-left corner), and the 2D affine map from those units to canvas units.
  struct Layout {
    glm::mat3 toCanvas{1.0f};
    Rect rect;
  };

  Vec2 anchorMin() const { return anchorMin_; }
  void setAnchorMin(Vec2 a) { anchorMin_ = a; }
  Vec2 anchorMax() const { return anchorMax_; }
  void setAnchorMax(Vec2 a) { anchorMax_ = a; }
  void setAnchors(Vec2 min, Vec2 max) { anchorMin_ = min, anchorMax_ = max; }
  Vec2 pivot() const { return pivot_; }
  void setPivot(Vec2 p) { pivot_ = p; }
  Vec2 anchoredPosition() const { return anchoredPosition_; }
  void setAnchoredPosition(Vec2 p) { anchoredPosition_ = p; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  void setSizeDelta(Vec2 s) { sizeDelta_ = s; }

  // Data: "anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta" (as a node's "rect").
  void describe(Fields& f) override;

  // The parent's rect transform, or null for a layout root.
  RectTransform* parentRect() const;
  bool isLayoutRoot() const { return parentRect() == nullptr; }

  // This element's layout given its parent's (ignored for a layout root).
  Layout layoutIn(const Layout& parent) const;
  // This element's layout, computed up from its layout root.
  Layout layout() const;
  // Its rectangle in its own units (relative to the pivot) and its size.
  Rect rect() const { return layout().rect; }
  Vec2 size() const {
    const Rect r = rect();
    return {r.w, r.h};
  }
  // Corners in canvas units: bottom-left, top-left, top-right, bottom-right.
  std::array<Vec2, 4> canvasCorners() const;
  bool containsCanvasPoint(Vec2 canvasPoint) const;

  // Helpers on layouts, shared by the canvas, the event system and the scroll view.
  static Vec2 apply(const glm::mat3& m, Vec2 p) { return Vec2(m * Vec3(p, 1.0f)); }
  static std::array<Vec2, 4> corners(const glm::mat3& m, Rect r);
  // The axis-aligned bounds of a rectangle mapped by `m`.
  static Rect bounds(const glm::mat3& m, Rect r);
  // Whether `canvasPoint` lies in the layout's rectangle; false when the map is degenerate
  // (an element scaled to zero is not hit).
  static bool contains(const Layout& layout, Vec2 canvasPoint);
  // The map from this element's own units to its parent's (pivot position, rotation, scale).
  glm::mat3 localMatrix(Vec2 pivotPosition) const;

 private:
  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_{0, 0};
  Vec2 sizeDelta_{100, 100};
};

}  // namespace engine
