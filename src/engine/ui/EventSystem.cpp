/*
 * Follows the primary pointer from press to release and passes it on to buttons, scroll views,
 * input fields and world objects. Each update first lets go of controls that can no longer act,
 * then handles the wheel, press, hold and release in that order. A press records a button and a
 * scroll view as candidates; holding may turn it into a drag, which cancels the button, and
 * releasing ends whichever is left. Controls are kept as Refs between frames because game code may
 * destroy them meanwhile.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InertUI.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UIGraphic.h"

namespace engine {

namespace {
// Only the component that getComponentInParent finds is considered: if it is disabled the result
// is null, with no search further up.
template <class T>
T* runningInParent(Node& node) {
  T* c = node.getComponentInParent<T>();
  return c && c->isActiveAndEnabled() ? c : nullptr;
}
}  // namespace

EventSystem* EventSystem::of(Scene& scene) {
  return scene.root().findComponentInChildren<EventSystem>([](const EventSystem& e) { return e.isActiveAndEnabled(); });
}

// Canvases come in hierarchy order and each appends its targets in drawing order, so reading the
// joined list backwards puts the topmost first: A, B, C drawn becomes C, B, A.
std::vector<EventSystem::Hit> EventSystem::raycastAll(Vec2 screenPoint) const {
  Input& input = scene().input();
  std::vector<UIGraphic*> drawOrder;
  for (const Canvas* c : Canvas::topLevel(scene().root()))
    c->raycast(c->screenToCanvas(screenPoint, input.screenWidth(), input.screenHeight()), drawOrder);
  std::vector<Hit> hits;
  hits.reserve(drawOrder.size());
  for (auto it = drawOrder.rbegin(); it != drawOrder.rend(); ++it) hits.push_back({*it, &(*it)->node()});
  return hits;
}

InputField* EventSystem::focusedField() const { return focused_.get(); }

bool EventSystem::isPointerOverUI() const { return !raycastAll(scene().input().pointerPosition()).empty(); }

void EventSystem::update() {
  const Input& input = scene().input();
  dropStale();
  const Vec2 p = input.pointerPosition();
  if (input.wheelDelta() != Vec2(0, 0)) {
    // Only the topmost element decides: if it is inert or has no running scroll view above it, the
    // wheel does nothing, whatever lies beneath.
    const auto hits = raycastAll(p);
    if (!hits.empty() && !InertUI::covers(*hits.front().node))
      if (ScrollView* s = runningInParent<ScrollView>(*hits.front().node)) s->scrollWheel(input.wheelDelta());
  }
  // A press and a release in the same frame make a whole click.
  if (input.pointerPressed()) press(p);
  if (input.pointerHeld()) hold(p);
  if (input.pointerReleased()) release(p);
}

void EventSystem::onDisable() {
  clearFocus();
  // The press is cancelled, not released, so disabling the event system does not cause a click.
  if (Button* b = pressedButton_.get()) b->cancelPress();
  if (ScrollView* s = dragging_.get()) s->endDrag();
  pressedButton_.reset();
  dragCandidate_.reset();
  dragging_.reset();
}

void EventSystem::dropStale() {
  if (focused_ && !focused_->focused()) focused_.reset();  // it lost the focus on its own
  if (focused_ && !focused_->isActiveAndEnabled()) clearFocus();
  // A disabled button cancels its press in its own onDisable, so forgetting it here is enough. An
  // inert one is still running and has to be told, as below.
  if (pressedButton_ && !pressedButton_->isActiveAndEnabled()) pressedButton_.reset();
  if (dragging_ && !dragging_->isActiveAndEnabled()) dragging_.reset();
  if (dragCandidate_ && !dragCandidate_->isActiveAndEnabled()) dragCandidate_.reset();
  // A control that turned inert while pressed or dragged lets go without acting.
  if (Button* b = pressedButton_.get(); b && InertUI::covers(b->node())) {
    b->cancelPress();
    pressedButton_.reset();
  }
  if (ScrollView* s = dragging_.get(); s && InertUI::covers(s->node())) {
    s->endDrag();
    dragging_.reset();
  }
  if (dragCandidate_ && InertUI::covers(dragCandidate_->node())) dragCandidate_.reset();
}

// Without a canvas above the component, the point stays in screen pixels.
Vec2 EventSystem::toCanvasOf(const Component& c, Vec2 screen) const {
  const Canvas* canvas = c.node().getComponentInParent<Canvas>();
  if (!canvas) return screen;
  const Input& input = scene().input();
  return canvas->screenToCanvas(screen, input.screenWidth(), input.screenHeight());
}

// A label on a button resolves to that button through its ancestors, while an unrelated element on
// top hides it.
Button* EventSystem::buttonUnder(Vec2 screen) const {
  const auto hits = raycastAll(screen);
  return hits.empty() ? nullptr : runningInParent<Button>(*hits.front().node);
}

void EventSystem::press(Vec2 screen) {
  PointerEvent event{screen, nullptr, false};
  const auto hits = raycastAll(screen);
  // Set before anything reacts, so handlers of this press already read the new value. Inert UI
  // counts as UI too.
  pressBeganOnUI_ = !hits.empty();
  if (hits.empty()) {
    clearFocus();
    // A press on the world drops the focus first; the picker then runs only because no UI element
    // was hit.
    Node* target = worldPicker_ ? worldPicker_(screen) : pickWorldObject(scene(), screen);
    if (!target) return;
    event.target = target;
    deliverPointerDown(*target, event);
    return;
  }
  Node& target = *hits.front().node;
  if (InertUI::covers(target)) {
    clearFocus();
    return;  // taken by the UI, acted on by nothing
  }
  event.target = &target;
  event.overUI = true;

  InputField* field = runningInParent<InputField>(target);
  if (field && field->interactable()) setFocus(field);
  else clearFocus();

  // The button and the scroll view around it may both be recorded; hold decides later which one
  // the press belongs to.
  if (Button* b = runningInParent<Button>(target); b && b->interactable()) {
    pressedButton_ = b;
    b->pointerDown();
  }
  // Assigned even when null, which clears any earlier candidate.
  dragCandidate_ = runningInParent<ScrollView>(target);
  pressScreen_ = screen;
  // Delivered last, once focus, button and drag candidate are set, since a handler may destroy the
  // node.
  deliverPointerDown(target, event);
}

// Once a drag runs, it takes all further movement and the button is no longer consulted.
void EventSystem::hold(Vec2 screen) {
  if (ScrollView* s = dragging_.get()) {
    s->dragTo(toCanvasOf(*s, screen));
    return;
  }
  if (ScrollView* s = dragCandidate_.get()) {
    const Vec2 from = toCanvasOf(*s, pressScreen_), to = toCanvasOf(*s, screen);
    // Travel is measured in canvas units: at scale 0.5 a threshold of 20 is passed after more than
    // 10 pixels. The comparison is strict, so at a threshold of 0 a still pointer does not start a
    // drag.
    if (glm::length(to - from) > dragThreshold_) {
      // The press becomes a drag: the button under it will not be clicked.
      if (Button* b = pressedButton_.get()) b->cancelPress();
      pressedButton_.reset();
      dragCandidate_.reset();
      dragging_ = s;
      // The drag begins at the press point, not the current one, so the travel spent reaching the
      // threshold is not lost.
      s->beginDrag(from);
      s->dragTo(to);
      return;
    }
  }
  // Checked every held frame, so the pressed look goes when the pointer leaves the button and
  // returns when it comes back.
  if (Button* b = pressedButton_.get()) b->pointerOver(buttonUnder(screen) == b);
}

void EventSystem::release(Vec2 screen) {
  if (ScrollView* s = dragging_.get()) s->endDrag();
  // The state is cleared before pointerUp because that may run click listeners, which can disable
  // this component or destroy the button. After a drag this reference is empty, so no click
  // follows.
  Ref<Button> pressed = pressedButton_;
  pressedButton_.reset();
  dragCandidate_.reset();
  dragging_.reset();
  if (Button* b = pressed.get()) b->pointerUp(buttonUnder(screen) == b);
}

void EventSystem::setFocus(InputField* field) {
  if (!field) return clearFocus();
  // The old field gives up the focus before the new one takes it, as they share one text input.
  if (InputField* old = focused_.get(); old && old != field) old->setFocused(false);
  focused_ = field;
  field->setFocused(true);  // the field starts text input; already focused: nothing happens
}

void EventSystem::clearFocus() {
  if (InputField* f = focused_.get()) f->setFocused(false);
  focused_.reset();
}

Node* EventSystem::pickWorldObject(Scene& scene, Vec2 screenPoint) {
  const Camera* camera = SceneRenderer::findCamera(scene);
  if (!camera) return nullptr;
  const Ray3 ray = camera->screenPointToRay(screenPoint);
  // A 3D collider within the far clip distance wins over 2D ones, even if the plane is nearer.
  if (const auto hit = scene.system<PhysicsWorld>().raycast3D(ray, camera->farClip())) return &hit->node();
  if (ray.direction.z == 0) return nullptr;  // parallel to the plane
  // The ray's z is 0 at this distance: from z = 10 with direction z = -1, t = 10. A negative t
  // lies behind the camera, and the negated test below also rejects NaN.
  const float t = -ray.origin.z / ray.direction.z;
  if (!(t >= 0) || t > camera->farClip()) return nullptr;  // the plane is behind or out of sight
  const Vec3 p = ray.at(t);
  constexpr float kProbe = 1e-3f;  // world units: a point, as far as colliders are concerned
  for (const Ref<Collider2D>& c : scene.system<PhysicsWorld>().overlapBox({p.x, p.y}, {kProbe, kProbe}))
    if (c) return &c->node();
  return nullptr;
}

void EventSystem::deliverPointerDown(Node& node, const PointerEvent& event) {
  // Every running component of the pressed node hears it; a handler may destroy the node.
  Ref<Node> alive(&node);
  // A copy of the component list, because handlers may add or remove components during the loop.
  // Those added now do not hear this press, and those destroyed read as null and are skipped.
  std::vector<Ref<Component>> targets;
  for (const auto& c : node.components()) targets.emplace_back(c.get());
  for (const Ref<Component>& c : targets) {
    if (!alive) return;
    if (c && c->isActiveAndEnabled()) c->onPointerDown(event);
  }
}

void EventSystem::describe(Fields& f) {
  f.field("dragThreshold", dragThreshold_);
  f.check("dragThreshold", dragThreshold_ >= 0, "must be >= 0");
}

}  // namespace engine
