#pragma once
// The root of a UI tree. The reference resolution (1080 x 1920 units by default) fits whole on
// the screen, scale = min(screenW / refW, screenH / refH), and the root's rectangle then grows
// along the other axis to the screen's edges: on a screen of other proportions the canvas is wider
// or taller than the reference, never cut and never barred, so elements anchored to an edge sit on
// that edge and centred ones stay centred. Canvas units have their origin at the screen's
// bottom-left, y up. A screen wider than tall may fit a reference of its own (`landscapeReference`):
// one shorter than the portrait reference sets the UI larger there, where the portrait one would
// leave its text too small to read.
// The scene renderer draws every top-level canvas over the world (a canvas is an Overlay); a
// canvas inside another is drawn by the outer one.
#include <vector>

#include <glm/mat3x3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Overlay.h"
#include "engine/render/Painter.h"

namespace engine {

class RectTransform;
class UIGraphic;

class Canvas : public Component, public Overlay {
 public:
  Vec2 referenceResolution() const { return reference_; }
  void setReferenceResolution(Vec2 reference);

  void setLandscapeReference(Vec2 reference) { landscapeReference_ = reference; }
  // The reference fitted to a screen of `width` x `height` pixels.
  Vec2 referenceFor(int width, int height) const;
  // Pixels per reference unit on a screen of `width` x `height` pixels.
  float scaleFor(int width, int height) const;
  // The root's size in canvas units on that screen: the reference grown to the screen's shape.
  Vec2 sizeFor(int width, int height) const;
  // Canvas units from screen pixels with the origin at the bottom-left (the input's convention).
  Vec2 screenToCanvas(Vec2 pixels, int width, int height) const;
  // The map from canvas units to painter pixels (origin top-left, y down).
  glm::mat3 canvasToPainter(int width, int height) const;
  // Whether a canvas point lies on the canvas as last fitted to a screen.
  bool onCanvas(Vec2 canvasPoint) const;

  // Draws the active tree in hierarchy order: a node's graphics, then its children, later
  // siblings on top.
  void draw(Painter& painter) const;
  // Pointer targets under `canvasPoint`, in drawing order (the topmost last): active and enabled
  // graphics that are raycast targets, not cut away by a rect mask above them.
  void raycast(Vec2 canvasPoint, std::vector<UIGraphic*>& out) const;

  // The canvases under `root` that are not inside another canvas (which draws them), in
  // hierarchy order.
  static std::vector<Canvas*> topLevel(const Node& root);
  // Whether this canvas lies inside another (which draws it and casts rays into it).
  bool nested() const;

  // Overlay: a top-level canvas draws itself; a nested one leaves it to its outer canvas.
  void drawOverlay(Painter& painter) override;

  void describe(Fields& f) override;
  // A canvas is known to its scene's CanvasRegistry from awake to onDestroy.
  void awake() override;
  void onDestroy() override;
  // Keeps the root sized to the input's screen, so layouts read between frames match the screen.
  void lateUpdate() override;

 private:
  // Sizes the root for a screen (the input's screen when none is given).
  void fitRoot(int width, int height) const;
  void fitRoot() const;
  // The root's rectangle, made when missing. Kept between calls: every canvas fits its root
  // every frame.
  RectTransform& rootRect() const;

  Vec2 reference_{1080, 1920};
  Vec2 landscapeReference_{0, 0};  // none: the portrait reference fits every screen
  mutable Ref<RectTransform> rootRect_;  // a copy's is the original's until asked for again
};

}  // namespace engine
