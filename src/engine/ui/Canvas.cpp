/*
 * Fits a UI tree to the screen, then walks it to draw it or to find what lies under a point. The
 * scale comes from the reference resolution, and the root rectangle is resized from it before each
 * walk, so layouts match the screen in use. Drawing and raycasting share the same recursion: each
 * node's layout is resolved from its parent's, its own graphics come first, then its children.
 * Both therefore produce the same order, later entries on top. Top-level canvases are collected
 * through the scene's registry, which awake joins and onDestroy leaves.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/data/Fields.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphic.h"

namespace engine {

namespace {

using Layout = RectTransform::Layout;

// The root uses its own layout and ignores `parent`, which is why the walks can start from an
// empty Layout.
Layout layoutOf(const Node& node, const Layout& parent, bool root) {
  const RectTransform* rt = node.getComponent<RectTransform>();
  if (!rt) return parent;  // a plain node inside the UI takes its parent's place
  return root ? rt->layout() : rt->layoutIn(parent);
}

// A disabled mask counts as no mask, so its subtree is neither clipped nor cut off from raycasts.
const RectMask* maskOf(const Node& node) {
  const RectMask* mask = node.getComponent<RectMask>();
  return mask && mask->isActiveAndEnabled() ? mask : nullptr;
}

// Touching edges count as overlapping, so a graphic of zero width or height on the border is still
// drawn.
bool overlaps(const Rect& a, const Rect& b) {
  return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

// Disjoint rectangles give zero size, not a negative one: spans 0..10 and 20..25 give x0 = 20, x1
// = 10 and a width of 0.
Rect intersection(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// `clip` is the rect masks' area so far, in painter pixels; graphics wholly outside it are
// skipped (their children may still reach inside).
void drawNode(const Node& node, const Layout& parent, bool root, const glm::mat3& viewport, const Rect* clip,
              Painter& painter) {
  const Layout layout = layoutOf(node, parent, root);
  const glm::mat3 toScreen = viewport * layout.toCanvas;
  const Rect bounds = RectTransform::bounds(toScreen, layout.rect);
  if (!clip || overlaps(bounds, *clip))
    for (const auto& c : node.components())
      if (auto* g = dynamic_cast<UIGraphic*>(c.get()); g && g->isActiveAndEnabled())
        g->draw(painter, toScreen, layout.rect);
  // Tested after the node's own graphics are drawn, so a mask clips its children but not the
  // graphics beside it on the same node.
  const bool masked = maskOf(node) != nullptr;
  Rect inner;
  if (masked) {
    // `inner` gathers all masks so far and serves only to skip graphics here; the painter is given
    // this mask's own bounds. Each push needs the matching pop after the children.
    inner = clip ? intersection(*clip, bounds) : bounds;
    painter.pushClip(bounds);
  }
  for (size_t i = 0; i < node.children().size(); ++i) {
    const Node& child = *node.children()[i];
    if (child.activeSelf()) drawNode(child, layout, false, viewport, masked ? &inner : clip, painter);
  }
  if (masked) painter.popClip();
}

void raycastNode(const Node& node, const Layout& parent, bool root, Vec2 point, std::vector<UIGraphic*>& out) {
  const Layout layout = layoutOf(node, parent, root);
  bool inside = false, tested = false;
  // The containment test runs at most once per node, and not at all for a node with neither a mask
  // nor a raycast target.
  const auto hit = [&] {
    if (!tested) inside = RectTransform::contains(layout, point), tested = true;
    return inside;
  };
  for (const auto& c : node.components())
    if (auto* g = dynamic_cast<UIGraphic*>(c.get()); g && g->raycastTarget() && g->isActiveAndEnabled() && hit())
      out.push_back(g);
  // Only a mask prunes the subtree. Without one the children are still visited, as they may extend
  // beyond their parent's rectangle.
  if (maskOf(node) && !hit()) return;
  for (const auto& child : node.children())
    if (child->activeSelf()) raycastNode(*child, layout, false, point, out);
}

}  // namespace

void Canvas::awake() {
  scene().system<CanvasRegistry>().add(*this);
  fitRoot();
}

void Canvas::onDestroy() { scene().system<CanvasRegistry>().remove(*this); }

void Canvas::lateUpdate() { fitRoot(); }

void Canvas::setReferenceResolution(Vec2 reference) {
  reference_ = reference;
  fitRoot();
}

// The cached rectangle is used only while it is alive and on this node; otherwise it is looked up
// again, and added if the node has none. Callers can thus rely on a rectangle being there after
// any fit.
RectTransform& Canvas::rootRect() const {
  // The node's first rectangle stays its first until destroyed: components only join at the end.
  if (RectTransform* rt = rootRect_.get(); rt && &rt->node() == &node()) return *rt;
  RectTransform* rt = node().getComponent<RectTransform>();
  if (!rt) rt = node().addComponent<RectTransform>();
  rootRect_ = rt;
  return *rt;
}

void Canvas::fitRoot(int width, int height) const { rootRect().setSizeDelta(sizeFor(width, height)); }

void Canvas::fitRoot() const {
  const Input& in = scene().input();
  fitRoot(in.screenWidth(), in.screenHeight());
}

// A square screen counts as portrait, and a landscape reference with either axis at 0 falls back
// to the normal one.
Vec2 Canvas::referenceFor(int width, int height) const {
  const bool landscape = width > height;
  return landscape && landscapeReference_.x > 0 && landscapeReference_.y > 0 ? landscapeReference_ : reference_;
}

// The smaller ratio wins so that the whole reference fits: 1080 x 1920 on a 540 x 1200 screen
// gives min(0.5, 0.625) = 0.5. A result of 0 tells callers that there is no usable scale.
float Canvas::scaleFor(int width, int height) const {
  const Vec2 reference = referenceFor(width, height);
  if (reference.x <= 0 || reference.y <= 0) return 0;
  return std::min(static_cast<float>(width) / reference.x, static_cast<float>(height) / reference.y);
}

Vec2 Canvas::sizeFor(int width, int height) const {
  const Vec2 reference = referenceFor(width, height);
  const float s = scaleFor(width, height);
  // Without a usable scale or screen the divisions below would be meaningless, so the reference
  // itself is the size.
  if (s <= 0 || width <= 0 || height <= 0) return reference;
  // The binding axis keeps the reference exactly (no rounding drift); the other grows.
  const Vec2 grown(static_cast<float>(width) / s, static_cast<float>(height) / s);
  // At 540 x 1200 and scale 0.5 this gives 1080 x 2400: the width keeps the reference and the
  // height grows.
  return {std::max(reference.x, grown.x), std::max(reference.y, grown.y)};
}

Vec2 Canvas::screenToCanvas(Vec2 pixels, int width, int height) const {
  const float s = scaleFor(width, height);
  // A point that onCanvas refuses, so a raycast with it finds nothing.
  if (s <= 0) return {-1, -1};
  // Sizes the root for this screen as a side effect; onCanvas, called next by raycast, reads that
  // size.
  fitRoot(width, height);
  return pixels / s;
}

// The y axis is flipped and then shifted down by the screen height. With scale 0.5 and height
// 1200, canvas point (100, 200) lands on painter pixel (50, 1100).
glm::mat3 Canvas::canvasToPainter(int width, int height) const {
  const float s = scaleFor(width, height);
  glm::mat3 m(1.0f);
  m[0] = Vec3(s, 0, 0);
  m[1] = Vec3(0, -s, 0);
  m[2] = Vec3(0, static_cast<float>(height), 1);
  return m;
}

bool Canvas::onCanvas(Vec2 p) const {
  const RectTransform* rt = node().getComponent<RectTransform>();
  const Vec2 size = rt ? rt->sizeDelta() : reference_;
  return p.x >= 0 && p.y >= 0 && p.x <= size.x && p.y <= size.y;
}

void Canvas::draw(Painter& painter) const {
  if (!isActiveAndEnabled()) return;
  // The painter's size may differ from the input's screen, so the root is fitted to the painter
  // for this walk.
  fitRoot(painter.width(), painter.height());
  drawNode(node(), Layout{}, true, canvasToPainter(painter.width(), painter.height()), nullptr, painter);
}

void Canvas::raycast(Vec2 canvasPoint, std::vector<UIGraphic*>& out) const {
  // The bounds test uses the size of the latest fit, normally the one screenToCanvas made while
  // converting this point.
  if (!isActiveAndEnabled() || !onCanvas(canvasPoint)) return;
  fitRoot();
  raycastNode(node(), Layout{}, true, canvasPoint, out);
}

bool Canvas::nested() const {
  // The search starts at the parent so that this canvas does not find itself.
  const Node* parent = node().parent();
  return parent && parent->getComponentInParent<Canvas>() != nullptr;
}

void Canvas::drawOverlay(Painter& painter) {
  if (!nested()) draw(painter);
}

std::vector<Canvas*> Canvas::topLevel(const Node& root) {
  std::vector<Canvas*> canvases;
  // Inside a canvas, every canvas is nested.
  if (!root.activeInHierarchy() || (root.parent() && root.parent()->getComponentInParent<Canvas>())) return canvases;
  // The awake canvases in the active subtree of `root` with no canvas above them up to `root`,
  // each with its place: the sibling indices from `root` down to its node, then its own index
  // among the node's components. No such canvas is above another, so sorting by place gives
  // the hierarchy order.
  struct Found {
    std::vector<int> place;
    Canvas* canvas;
  };
  std::vector<Found> found;
  for (const Ref<Canvas>& ref : root.scene().system<CanvasRegistry>().canvases()) {
    Canvas* c = ref.get();
    if (!c || !c->node().activeInHierarchy()) continue;
    Found f{{}, c};
    const auto& own = c->node().components();
    const auto self = std::find_if(own.begin(), own.end(), [c](const auto& p) { return p.get() == c; });
    // The place is gathered from the bottom up and reversed later. For component 1 on the third
    // child of `root`'s first child, 1, 2, 0 is pushed and becomes 0, 2, 1.
    f.place.push_back(static_cast<int>(self - own.begin()));
    const Node* n = &c->node();
    for (; n != &root && n->parent(); n = n->parent()) {
      f.place.push_back(n->siblingIndex());
      if (n->parent()->getComponent<Canvas>()) break;  // nested
    }
    // The climb reaches `root` only if no canvas was met on the way, `root` itself included; a
    // canvas on `root` passes at once because the loop does not run.
    if (n != &root) continue;  // nested, or not under `root`
    std::reverse(f.place.begin(), f.place.end());
    found.push_back(std::move(f));
  }
  // The registry is in waking order, so sorting is what gives the hierarchy order; vectors compare
  // element by element.
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.place < b.place; });
  for (const Found& f : found) canvases.push_back(f.canvas);
  return canvases;
}

void Canvas::describe(Fields& f) {
  f.field("referenceResolution", reference_);
  f.field("landscapeReference", landscapeReference_);
  f.check("referenceResolution", reference_.x > 0 && reference_.y > 0, "must be greater than 0 in both axes");
  f.check("landscapeReference", landscapeReference_.x >= 0 && landscapeReference_.y >= 0,
          "must be [0, 0] (none) or greater than 0 in both axes");
}

}  // namespace engine
