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
    clear();
    emitted_ = false;
  }

  // Emits `count` particles now (the settings' count when negative).
  void emit(int count = -1);
  int aliveCount() const { return alive_; }
  // Ends every particle at once.
  void clear() {
    particles_.clear();
    lifetimes_.clear();
    batches_.clear();
    pendingRuns_ = 0;
    alive_ = 0;
  }

  void describe(Fields& f) override;
  void start() override;
  void update() override;
  void render(Painter& painter, const Camera::Projection& view) override;
  void drawOverlay(Painter& painter) override;
  int overlayOrder() const override { return 100; }

 private:
  struct Particle {
    // Until its batch is launched, `velocity` holds the draws it is made from: the direction's
    // angle, its height (when not planar) and the speed.
    Vec3 position, velocity;
    float radius;
    Color color;
    float spin = 0, spinSpeed = 0;  // confetti only: radians, radians per second
  };
  // The particles of one emission share their age: particles_[previous batch's end, end).
  // firstDeath is the shortest lifetime among those alive, so a frame in which none dies reads
  // no particle. Their velocities are worked out from their draws (turned by the node's
  // rotation at the emission) only when they first move: a headless run, whose bursts never
  // move, spends no sines and cosines on them.
  struct Batch {
    float age;
    float firstDeath;
    std::size_t end;
    Quat rotation;
    bool planar;
    bool launched;
  };
  // Frames of equal length in a row, whose motion is not applied yet.
  struct Run {
    float dt;
    int frames;
  };
  static constexpr int kRuns = 4;
  float pick(Range r);
  // Takes out the dead and applies the pending motion: before drawing, and before emitting
  // (the frames so far move the older particles only).
  void settle();
  // Works out the velocities of the batches not launched yet.
  void launch();
  void draw(Painter& painter, const Camera::Projection& view);
  void drawStrip(Painter& painter, Vec2 at, float radius, const Particle& p, Color color);

  // What every frame reads first, together. A frame ages the batches and marks the particles
  // that die (a lifetime below 0); the particles move only when drawn (or when kRuns runs of
  // frames are waiting), by the same steps in the same order as frame by frame, and the dead
  // go then. A headless run, which draws nothing, never moves them.
  int alive_ = 0;
  bool emitted_ = false;
  int pendingRuns_ = 0;
  Run pending_[kRuns];
  std::vector<Batch> batches_;
  std::vector<float> lifetimes_;  // by particle
  std::vector<Particle> particles_;
  Settings settings_;
  // For the look only (no game state depends on it): a small, cheap generator, since every
  // burst has its own.
  std::minstd_rand random_{12345u};
  Ref<Node> shelf_;
  Vertex strip_[4];
};

}  // namespace engine
