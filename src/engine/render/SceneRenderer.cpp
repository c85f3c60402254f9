/*
 * Paints a scene from back to front: backdrop, sorted world renderers, overlays, then hooks. Each
 * render collects the components in one walk, sorts them into member lists by a role remembered
 * per type, and gives the world renderers one shared camera projection. The lists hold plain
 * pointers into the scene and are refilled by the next render, so they should not be relied on
 * between calls. Without a usable camera the world gives way to black, while overlays and hooks
 * still run.
 */
#include "engine/render/SceneRenderer.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/Stage.h"
#include "engine/render/Camera.h"
#include "engine/render/Overlay.h"
#include "engine/render/Shapes.h"
#include "engine/render/WorldRenderer.h"

namespace engine {

// Ids only count up, so a removed hook's id is not handed out again. Hooks run in the order they
// were added.
int SceneRenderer::addOverlay(Hook hook) {
  hooks_.push_back({nextId_, std::move(hook)});
  return nextId_++;
}

// An id that is not in the list changes nothing.
void SceneRenderer::removeOverlay(int id) {
  std::erase_if(hooks_, [id](const Entry& e) { return e.id == id; });
}

namespace {

// The whole screen, top colour to bottom colour; one flat rectangle when they are the same.
// Every pixel ends opaque (a translucent backdrop over black), so nothing needs clearing first.
void drawBackdrop(Painter& painter, Vec2 size, Color top, Color bottom) {
  if (top.a < 1 || bottom.a < 1) shapes::rect(painter, {0, 0, size.x, size.y}, Color{0, 0, 0, 1});
  if (top == bottom) {
    shapes::rect(painter, {0, 0, size.x, size.y}, top);
    return;
  }
  const Vertex quad[4] = {{{0, 0}, top}, {{size.x, 0}, top}, {{size.x, size.y}, bottom}, {{0, size.y}, bottom}};
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  painter.drawGeometry(quad, kIndices, nullptr);
}

}  // namespace

Camera* SceneRenderer::findCamera(Scene& scene) {
  return scene.root().findComponentInChildren<Camera>([](const Camera& c) { return c.isActiveAndEnabled(); });
}

void SceneRenderer::render(Scene& scene, Painter& painter) {
  const Vec2 size{static_cast<float>(painter.width()), static_cast<float>(painter.height())};
  lastDrawCount_ = 0;
  // One walk over the scene finds the camera, the world renderers and the overlays.
  components_.clear();
  renderers_.clear();
  overlays_.clear();
  scene.root().getComponentsInChildren(components_);
  Camera* camera = nullptr;
  enum : std::uint8_t { kRenderer = 1, kOverlay = 2, kCamera = 4 };
  for (Component* c : components_) {
    // Keyed by the component's dynamic type, whose bases cannot change, so an entry stays valid
    // across frames and the trial casts run only when a type is first met.
    auto [it, fresh] = roles_.try_emplace(&typeid(*c), 0);
    if (fresh)
      it->second = (dynamic_cast<WorldRenderer*>(c) ? kRenderer : 0) | (dynamic_cast<Overlay*>(c) ? kOverlay : 0) |
                   (dynamic_cast<Camera*>(c) ? kCamera : 0);
    const std::uint8_t role = it->second;
    if (role == 0) continue;
    auto* r = role & kRenderer ? dynamic_cast<WorldRenderer*>(c) : nullptr;
    auto* o = role & kOverlay ? dynamic_cast<Overlay*>(c) : nullptr;
    if (r) renderers_.push_back(r);
    if (o && c->isActiveAndEnabled()) overlays_.push_back(o);
    // The first usable camera in the walk wins; later ones are not even cast.
    if (!r && !o && !camera && (role & kCamera))
      if (auto* cam = dynamic_cast<Camera*>(c); cam && cam->isActiveAndEnabled()) camera = cam;
  }
  if (camera) {
    drawBackdrop(painter, size, camera->backgroundColor(), camera->backgroundColorBottom());
    const Camera::Projection view = camera->projection(size);
    std::vector<Item>& items = items_;
    items.clear();
    for (WorldRenderer* r : renderers_)
      if (r->isActiveAndEnabled()) items.push_back({r, view.toCamera(r->sortPoint()).z});
    // With order and depth written as pairs, (0, 5), (0, 9) and (1, 20) draw as (0, 9), (0, 5),
    // (1, 20). Full ties keep the order of the walk, so they do not flicker between frames.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
      if (a.renderer->sortingOrder() != b.renderer->sortingOrder())
        return a.renderer->sortingOrder() < b.renderer->sortingOrder();
      return a.depth > b.depth;
    });
    for (const Item& item : items) item.renderer->render(painter, view);
    lastDrawCount_ = static_cast<int>(items.size());
  } else {
    // lastDrawCount_ stays at the 0 set above.
    shapes::rect(painter, {0, 0, size.x, size.y}, Color{0, 0, 0, 1});
  }
  drawOverlays(overlays_, painter);
  for (const Entry& e : hooks_) e.hook(painter);
}

void SceneRenderer::render(Stage& stage, Painter& painter) {
  render(stage.scene(), painter);
  // Comes after the hooks too, since those run inside the scene's render; the foreground therefore
  // covers them.
  drawOverlays(stage.foreground(), painter);
}

void SceneRenderer::drawOverlays(Scene& scene, Painter& painter) {
  // Only overlays are gathered here, so a world renderer placed in this scene is not drawn.
  std::vector<Component*> components;
  scene.root().getComponentsInChildren(components);
  std::vector<Overlay*> overlays;
  for (Component* c : components)
    if (auto* o = dynamic_cast<Overlay*>(c); o && c->isActiveAndEnabled()) overlays.push_back(o);
  drawOverlays(overlays, painter);
}

void SceneRenderer::drawOverlays(std::vector<Overlay*>& overlays, Painter& painter) {
  // Reorders the caller's list. Higher orders draw later and so on top; equal ones keep their
  // hierarchy order.
  std::stable_sort(overlays.begin(), overlays.end(),
                   [](const Overlay* a, const Overlay* b) { return a->overlayOrder() < b->overlayOrder(); });
  for (Overlay* o : overlays) o->drawOverlay(painter);
}

}  // namespace engine
