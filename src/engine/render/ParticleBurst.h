#pragma once
// A burst of small round particles for hit effects: each leaves the node's world position in a
// random direction (in the node's XY plane, or all around when not planar) with a random speed,
// lifetime, size and colour, slows down, and fades and shrinks until its life ends. As confetti,
// particles are paper strips instead: they tumble (a spin and a flip) and keep their size.
// Drawn over the UI, a burst goes with the overlays, after the canvases, through the scene's
// camera (a celebration that shows over a screen's backdrop).
#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Overlay.h"
#include "engine/render/WorldRenderer.h"

namespace engine {

class ParticleBurst : public WorldRenderer, public Overlay {
 public:
  struct Range {
    float min, max;
  };
  struct Settings {
    int count = 16;
    Range speed{1.5f, 4.0f};      // world units per second
    Range lifetime{0.25f, 0.6f};  // seconds of scaled time
    Range size{0.06f, 0.14f};     // radius in world units
    std::vector<Color> colors{Color{}};
    Vec3 gravity{0, 0, 0};
    float drag = 2.0f;  // fraction of speed lost per second
    bool planar = true;
    bool playOnStart = true;
    bool destroyWhenDone = false;  // destroys the node once every particle has died
    bool confetti = false;
    bool overUi = false;
  };

  Settings& settings() { return settings_; }
  const Settings& settings() const { return settings_; }
  void setSeed(std::uint32_t seed) { random_.seed(seed); }
  // A burst that destroys its node when done puts the node away under `shelf` instead (an
  // inactive node, where a pool keeps it for the next play; see Scene::retire).
  void keepWhenDone(Node& shelf) { shelf_ = &shelf; }
  // As before its first emission: no particles, and done only once it has emitted again.
  void rewind() {
    particles_.clear();
    emitted_ = false;
  }

  // Emits `count` particles now (the settings' count when negative).
  void emit(int count = -1);
  int aliveCount() const { return static_cast<int>(particles_.size()); }
  // Ends every particle at once.
  void clear() { particles_.clear(); }

  void describe(Fields& f) override;
  void start() override;
  void update() override;
  void render(Painter& painter, const Camera::Projection& view) override;
  void drawOverlay(Painter& painter) override;
  int overlayOrder() const override { return 100; }

 private:
  struct Particle {
    Vec3 position, velocity;
    float age, lifetime, radius;
    Color color;
    float spin = 0, spinSpeed = 0;  // confetti only: radians, radians per second
  };
  float pick(Range r);
  void draw(Painter& painter, const Camera::Projection& view);
  void drawStrip(Painter& painter, Vec2 at, float radius, const Particle& p, Color color);

  Settings settings_;
  // For the look only (no game state depends on it): a small, cheap generator, since every
  // burst has its own.
  std::minstd_rand random_{12345u};
  Ref<Node> shelf_;
  std::vector<Particle> particles_;
  Vertex strip_[4];
  bool emitted_ = false;
};

}  // namespace engine
