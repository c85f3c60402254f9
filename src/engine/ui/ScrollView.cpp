/*
 * Scrolls a content element by rewriting its anchored position. Wheel steps and drags both go
 * through moveContent(), which converts a displacement from viewport units to the units of the
 * content's parent, and then through clampContent(), which uses moveContent() again for its
 * correction. A drag is measured from the positions saved by beginDrag(), and lateUpdate() clamps
 * while no drag is active.
 */
#include "engine/ui/ScrollView.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/data/Fields.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Leaves out the translation, because the displacements converted with it are directions and not
// points.
glm::mat2 linear(const glm::mat3& m) { return glm::mat2(Vec2(m[0]), Vec2(m[1])); }

bool invertible(const glm::mat3& m) { return std::fabs(glm::determinant(m)) > 1e-12f; }

// The map from canvas units to the units of the content's parent (where its anchored position lives).
glm::mat3 parentToCanvas(const RectTransform& content) {
  // toCanvas leads from the parent's units to canvas units, so moveContent() inverts the result.
  const RectTransform* parent = content.parentRect();
  return parent ? parent->layout().toCanvas : glm::mat3(1.0f);
}

}  // namespace

RectTransform* ScrollView::content() const { return content_.get(); }

void ScrollView::setContent(RectTransform* content) { content_ = content; }

RectTransform* ScrollView::viewport() const {
  if (RectTransform* v = viewport_.get()) return v;
  return node().getComponent<RectTransform>();
}

void ScrollView::setViewport(RectTransform* viewport) {
  viewport_ = viewport;
  ensureMask();
}

void ScrollView::awake() { ensureMask(); }

void ScrollView::ensureMask() {
  RectTransform* v = viewport();
  // Added only when absent, so calling this from both awake() and setViewport() does not stack
  // masks.
  if (v && !v->node().getComponent<RectMask>()) v->node().addComponent<RectMask>();
}

void ScrollView::moveContent(Vec2 base, Vec2 viewportDelta) {
  RectTransform* c = content();
  RectTransform* v = viewport();
  if (!c || !v) return;
  const glm::mat3 parent = parentToCanvas(*c);
  if (!invertible(parent)) return;
  // Goes from viewport units to canvas units to the units of the content's parent. If that parent
  // is the viewport itself, the two maps cancel out. The axis switches apply after the conversion,
  // along the parent's axes.
  Vec2 d = glm::inverse(linear(parent)) * (linear(v->layout().toCanvas) * viewportDelta);
  if (!horizontal_) d.x = 0;
  if (!vertical_) d.y = 0;
  c->setAnchoredPosition(base + d);
}

void ScrollView::scrollBy(Vec2 delta) {
  if (!content()) return;
  moveContent(content()->anchoredPosition(), delta);
  clampContent();
}

void ScrollView::clampContent() {
  RectTransform* c = content();
  RectTransform* v = viewport();
  if (!c || !v) return;
  const RectTransform::Layout view = v->layout();
  if (!invertible(view.toCanvas)) return;
  const RectTransform::Layout inner = c->layout();
  // The content's bounds in viewport units.
  const auto corners = RectTransform::corners(glm::inverse(view.toCanvas) * inner.toCanvas, inner.rect);
  Vec2 lo = corners[0], hi = corners[0];
  for (Vec2 p : corners) lo = glm::min(lo, p), hi = glm::max(hi, p);
  const Rect& r = view.rect;

  Vec2 d(0, 0);
  if (horizontal_) {
    const float left = r.x, right = r.x + r.w;
    // Content no wider than the viewport aligns left. For a viewport from 0 to 100, content from
    // 10 to 250 moves by -10, and content from -180 to 60 moves by 40.
    if (hi.x - lo.x <= r.w || lo.x > left) d.x = left - lo.x;
    else if (hi.x < right) d.x = right - hi.x;
  }
  if (vertical_) {
    const float bottom = r.y, top = r.y + r.h;
    // Mirrors the horizontal case because y points up and a list starts at its top. For a viewport
    // from 0 to 100, content from -210 to 90 moves up by 10, and content from 20 to 320 moves down
    // by 20.
    if (hi.y - lo.y <= r.h || hi.y < top) d.y = top - hi.y;
    else if (lo.y > bottom) d.y = bottom - lo.y;
  }
  if (d.x != 0 || d.y != 0) moveContent(c->anchoredPosition(), d);
}

void ScrollView::beginDrag(Vec2 canvasPoint) {
  if (!content()) return;
  dragging_ = true;
  dragStart_ = canvasPoint;
  contentStart_ = content()->anchoredPosition();
}

// Each call applies the whole travel to the starting position instead of adding steps. A pointer
// dragged 50 units past a limit must therefore come back those 50 before the content moves again.
void ScrollView::dragTo(Vec2 canvasPoint) {
  RectTransform* c = content();
  RectTransform* v = viewport();
  if (!dragging_ || !c || !v) return;
  const glm::mat3 view = v->layout().toCanvas;
  if (!invertible(view)) return;
  // The pointer's travel, in viewport units.
  moveContent(contentStart_, glm::inverse(linear(view)) * (canvasPoint - dragStart_));
  clampContent();
}

void ScrollView::lateUpdate() {
  // dragTo() already clamps after each move, so this is left to the frames without a drag.
  if (!dragging_) clampContent();
}

void ScrollView::describe(Fields& f) {
  f.ref("content", content_);
  f.ref("viewport", viewport_);
  f.field("horizontal", horizontal_);
  f.field("vertical", vertical_);
  f.field("wheelStep", wheelStep_);
  f.check("wheelStep", wheelStep_ >= 0, "must be >= 0");
}

}  // namespace engine
