/*
 * Works out where UI elements lie by chaining 2D affine maps from an element up to its layout
 * root. layout() recurses through the parents, and layoutIn() does one step: size and pivot
 * position from the parent's rectangle, then rotation and scale from localMatrix(). Nothing is
 * cached, so each layout() call walks the ancestors again. Corners, bounds and hit tests are
 * derived from the resulting Layout.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/data/Fields.h"

namespace engine {

RectTransform* RectTransform::parentRect() const {
  Node* parent = node().parent();
  return parent ? parent->getComponent<RectTransform>() : nullptr;
}

glm::mat3 RectTransform::localMatrix(Vec2 pivotPosition) const {
  // The node's rotation seen from the front (projected onto the xy plane) and its scale.
  const glm::mat3 r = glm::mat3_cast(node().localRotation());
  const Vec3 s = node().localScale();
  glm::mat3 m(1.0f);
  m[0] = Vec3(r[0][0] * s.x, r[0][1] * s.x, 0);
  m[1] = Vec3(r[1][0] * s.y, r[1][1] * s.y, 0);
  // The third column is the translation: the local origin, which is the pivot, lands on
  // pivotPosition.
  m[2] = Vec3(pivotPosition, 1);
  return m;
}

RectTransform::Layout RectTransform::layoutIn(const Layout& parent) const {
  const Rect& p = parent.rect;
  const Vec2 parentSize(p.w, p.h);
  // In a parent 400 wide, anchors at 0.25 and 0.75 with a size delta of -20 give 0.5 * 400 - 20 =
  // 180. When both anchors coincide, the size is the size delta alone.
  const Vec2 size = (anchorMax_ - anchorMin_) * parentSize + sizeDelta_;
  // The pivot sits at the anchors' reference point (interpolated by the pivot) plus the
  // anchored position.
  const Vec2 anchorRef = Vec2(p.x, p.y) + parentSize * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
  Layout out;
  // Places the pivot at (0, 0): a width of 180 with pivot 0.5 starts at x = -90.
  out.rect = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
  out.toCanvas = parent.toCanvas * localMatrix(anchorRef + anchoredPosition_);
  return out;
}

RectTransform::Layout RectTransform::layout() const {
  if (RectTransform* parent = parentRect()) return layoutIn(parent->layout());
  Layout root;
  root.rect = {-pivot_.x * sizeDelta_.x, -pivot_.y * sizeDelta_.y, sizeDelta_.x, sizeDelta_.y};
  // Shifts the pivot so that the bottom-left corner falls on the canvas origin. The root node's
  // own rotation and scale are not applied.
  root.toCanvas[2] = Vec3(pivot_ * sizeDelta_, 1);
  return root;
}

std::array<Vec2, 4> RectTransform::corners(const glm::mat3& m, Rect r) {
  return {apply(m, {r.x, r.y}), apply(m, {r.x, r.y + r.h}), apply(m, {r.x + r.w, r.y + r.h}),
          apply(m, {r.x + r.w, r.y})};
}

Rect RectTransform::bounds(const glm::mat3& m, Rect r) {
  const auto c = corners(m, r);
  Vec2 lo = c[0], hi = c[0];
  // Rotation or a negative scale can make any of the corners the extreme one, so all four are
  // compared.
  for (Vec2 p : c) lo = glm::min(lo, p), hi = glm::max(hi, p);
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

std::array<Vec2, 4> RectTransform::canvasCorners() const {
  const Layout l = layout();
  return corners(l.toCanvas, l.rect);
}

bool RectTransform::contains(const Layout& layout, Vec2 canvasPoint) {
  const float det = glm::determinant(layout.toCanvas);
  // Written as a negation so that a NaN determinant is rejected too.
  if (!(std::fabs(det) > 1e-12f)) return false;
  const Vec2 local = apply(glm::inverse(layout.toCanvas), canvasPoint);
  const Rect& r = layout.rect;
  return local.x >= r.x && local.x <= r.x + r.w && local.y >= r.y && local.y <= r.y + r.h;
}

bool RectTransform::containsCanvasPoint(Vec2 canvasPoint) const { return contains(layout(), canvasPoint); }

void RectTransform::describe(Fields& f) {
  f.field("anchorMin", anchorMin_);
  f.field("anchorMax", anchorMax_);
  f.field("pivot", pivot_);
  f.field("anchoredPosition", anchoredPosition_);
  f.field("sizeDelta", sizeDelta_);
  f.check("", [this] {
    int count = 0;
    for (const auto& c : node().components()) count += dynamic_cast<RectTransform*>(c.get()) != nullptr;
    return count == 1;
  }, "a node has one rect transform: give it either \"rect\" or a RectTransform component, not both");
}

}  // namespace engine
