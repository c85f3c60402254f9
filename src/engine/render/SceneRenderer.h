#pragma once
// Draws one frame of a scene: the active camera's background, the world renderers (by sorting
// order, then far before near), then the overlays: Overlay components found in the scene, then
// the hooks added here.
#include <cstdint>
#include <functional>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/render/Painter.h"

namespace engine {

class Camera;
class Component;
class Overlay;
class Scene;
class Stage;
class WorldRenderer;

class SceneRenderer {
 public:
  using Hook = std::function<void(Painter&)>;
  // Returns an id for removeOverlay.
  int addOverlay(Hook hook);
  void removeOverlay(int id);

  void render(Scene& scene, Painter& painter);
  // The stage's scene, then its foreground's overlays over it (no background of its own).
  void render(Stage& stage, Painter& painter);

  // The first active, enabled camera in the scene, in hierarchy order; null when there is none.
  static Camera* findCamera(Scene& scene);
  // World renderers drawn by the last render.
  int lastDrawCount() const { return lastDrawCount_; }

 private:
  void drawOverlays(Scene& scene, Painter& painter);
  void drawOverlays(std::vector<Overlay*>& overlays, Painter& painter);

  struct Entry {
    int id;
    Hook hook;
  };
  std::vector<Entry> hooks_;
  int nextId_ = 1;
  int lastDrawCount_ = 0;
  // Kept between frames so a frame allocates nothing here.
  struct Item {
    WorldRenderer* renderer;
    float depth;
  };
  std::vector<Component*> components_;
  // What each kind of component found is to the renderer (a world renderer, an overlay, a
  // camera: bits 1, 2, 4), by its type: only the casts that succeed are made, not three for
  // each of thousands of components a frame.
  std::unordered_map<const std::type_info*, std::uint8_t> roles_;
  std::vector<WorldRenderer*> renderers_;
  std::vector<Overlay*> overlays_;
  std::vector<Item> items_;
};

}  // namespace engine
