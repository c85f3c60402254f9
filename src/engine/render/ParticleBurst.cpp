/*
 * Plays a burst of particles while putting off their motion for as long as possible. A frame in
 * update ages whole batches, marks the dead and notes its length; settle later drops the dead, has
 * launch turn the stored draws into velocities, and replays the waiting frames. emit and draw both
 * call settle first, so the first appends after the older particles have caught up and the second
 * reads current positions. particles_ and lifetimes_ run in parallel and each batch covers the
 * stretch up to its end, so the three have to change together.
 */
#include "engine/render/ParticleBurst.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/data/Fields.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Shapes.h"

namespace engine {

// An empty or reversed range gives its min without using up a random number, since the
// distribution needs its lower bound not to exceed the upper one. {2, 2} gives 2.
float ParticleBurst::pick(Range r) {
  if (r.max <= r.min) return r.min;
  return std::uniform_real_distribution<float>(r.min, r.max)(random_);
}

void ParticleBurst::emit(int count) {
  if (count < 0) count = settings_.count;
  settle();
  const Vec3 origin = node().position();
  const Quat rot = node().rotation();
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  particles_.reserve(particles_.size() + static_cast<size_t>(std::max(count, 0)));
  float firstDeath = std::numeric_limits<float>::infinity();
  for (int i = 0; i < count; ++i) {
    // A uniform height z with a uniform angle spreads directions evenly over a sphere; two uniform
    // angles would crowd them at the poles. A planar burst draws no height.
    const float a = 2 * std::numbers::pi_v<float> * unit(random_);
    const float z = settings_.planar ? 0.0f : 2 * unit(random_) - 1;
    Color c = settings_.colors.empty()
                  ? Color{}
                  : settings_.colors[std::uniform_int_distribution<size_t>(0, settings_.colors.size() - 1)(random_)];
    const float speed = pick(settings_.speed);
    // Kept above zero because draw divides by the lifetime and a negative one marks a dead
    // particle.
    const float lifetime = std::max(pick(settings_.lifetime), 1e-3f);
    Particle p{origin, Vec3(a, z, speed), pick(settings_.size), c};
    if (settings_.confetti) {
      p.spin = 2 * std::numbers::pi_v<float> * unit(random_);
      // Tumbles either way, at 4 to 12 radians per second.
      p.spinSpeed = (unit(random_) < 0.5f ? -1.0f : 1.0f) * (4.0f + 8.0f * unit(random_));
    }
    particles_.push_back(p);
    lifetimes_.push_back(lifetime);
    firstDeath = std::min(firstDeath, lifetime);
  }
  // The batch ends at the new size: 16 particles added to 10 end at 26. Rotation and planar are
  // copied, so turning the node or changing the setting later does not bend particles already
  // emitted. No batch is made for a zero count, as draw relies on batches not being empty.
  if (count > 0) batches_.push_back({0.0f, firstDeath, particles_.size(), rot, settings_.planar, false});
  alive_ += std::max(count, 0);
  // Set even when nothing was emitted, so a burst of zero particles with destroyWhenDone ends at
  // its next update.
  emitted_ = true;
}

void ParticleBurst::start() {
  if (settings_.playOnStart) emit();
}

void ParticleBurst::update() {
  if (alive_ > 0) {
    const float dt = scene().time().deltaTime();
    std::size_t from = 0;
    for (Batch& b : batches_) {
      b.age += dt;
      // Only a batch with a death due scans its particles. With lifetimes 0.3 and 0.5 the first
      // scan comes at age 0.3, marks one dead and moves firstDeath to 0.5. Once none is left it
      // stays infinite and the batch is not scanned again.
      if (b.age >= b.firstDeath) {
        b.firstDeath = std::numeric_limits<float>::infinity();
        for (std::size_t i = from; i < b.end; ++i) {
          float& lifetime = lifetimes_[i];
          if (lifetime < 0) continue;
          if (b.age >= lifetime) {
            lifetime = -1;
            --alive_;
          } else {
            b.firstDeath = std::min(b.firstDeath, lifetime);
          }
        }
      }
      from = b.end;
    }
    // With everyone dead the waiting motion is of no use, so it is dropped along with the
    // particles instead of being replayed.
    if (alive_ == 0) {
      clear();
    } else if (pendingRuns_ > 0 && std::bit_cast<std::uint32_t>(pending_[pendingRuns_ - 1].dt) == std::bit_cast<std::uint32_t>(dt)) {
      // Lengths are compared bit for bit, so a replay uses exactly the steps of the frames. Three
      // equal frames become one run {dt, 3}.
      ++pending_[pendingRuns_ - 1].frames;
    } else {
      // A full list is applied and emptied before this frame is stored, so the index below stays
      // inside pending_.
      if (pendingRuns_ == kRuns) settle();
      pending_[pendingRuns_++] = {dt, 1};
    }
  }
  // The settings are read last: a burst in flight reads none of them.
  if (alive_ > 0 || !emitted_ || !settings_.destroyWhenDone) return;
  if (shelf_)
    scene().retire(node(), *shelf_);
  else
    scene().destroy(node());
}

// After this call every stored particle is alive, no batch is empty, the last batch ends at
// particles_.size() and no frame is waiting.
void ParticleBurst::settle() {
  // The living keep their order, batch by batch; a batch with none left goes.
  if (alive_ < static_cast<int>(particles_.size())) {
    std::size_t out = 0, from = 0, kept = 0;
    for (Batch& b : batches_) {
      const std::size_t start = out;
      for (std::size_t i = from; i < b.end; ++i) {
        if (lifetimes_[i] < 0) continue;
        particles_[out] = particles_[i];
        lifetimes_[out++] = lifetimes_[i];
      }
      // The old end has to be saved before it is overwritten, since the next batch starts reading
      // there. With ends 3 and 5 and particles 1 and 3 dead, the ends become 2 and 3.
      from = b.end;
      b.end = out;
      if (out > start) batches_[kept++] = b;
    }
    batches_.resize(kept);
    particles_.resize(out);
    lifetimes_.resize(out);
  }
  // With no frame waiting, a new batch keeps its raw draws: its particles still sit at their
  // origin, and drawing reads only the position.
  if (pendingRuns_ == 0) return;
  launch();
  // Particle by particle, each frame's step as that frame would have applied it.
  const Vec3 gravity = settings_.gravity;
  const float drag = settings_.drag;
  for (Particle& p : particles_)
    for (int r = 0; r < pendingRuns_; ++r) {
      const float dt = pending_[r].dt;
      // A drag of 2 over 0.1 seconds keeps 0.8 of the speed. The floor at zero stops a long frame
      // from turning particles around.
      const float keep = std::max(0.0f, 1.0f - drag * dt);
      for (int f = 0; f < pending_[r].frames; ++f) {
        // The velocity changes first and the position then uses the new one; swapping the two
        // would change every path.
        p.velocity = p.velocity * keep + gravity * dt;
        p.position += p.velocity * dt;
        p.spin += p.spinSpeed * dt;
      }
    }
  pendingRuns_ = 0;
}

void ParticleBurst::launch() {
  std::size_t from = 0;
  for (Batch& b : batches_) {
    // A batch is converted once. A second pass would take finished velocities for an angle, a
    // height and a speed.
    if (!b.launched) {
      b.launched = true;
      for (std::size_t i = from; i < b.end; ++i) {
        Vec3& v = particles_[i].velocity;
        // The draws are copied out because v refers to the very field that receives the result.
        const float a = v.x, z = v.y, speed = v.z;
        Vec3 dir;
        // Only planar directions are turned by the node's rotation; the others already cover the
        // whole sphere.
        if (b.planar) {
          dir = b.rotation * Vec3(std::cos(a), std::sin(a), 0);
        } else {
          // The radius of the unit sphere's circle at height z, so that the direction has length
          // 1: z = 0.6 gives 0.8. The max keeps rounding from putting a negative number under the
          // root.
          const float r = std::sqrt(std::max(0.0f, 1 - z * z));
          dir = Vec3(r * std::cos(a), r * std::sin(a), z);
        }
        v = dir * speed;
      }
    }
    from = b.end;
  }
}

void ParticleBurst::render(Painter& painter, const Camera::Projection& view) {
  if (!settings_.overUi) draw(painter, view);
}

void ParticleBurst::drawOverlay(Painter& painter) {
  // render and drawOverlay test overUi in opposite ways, so a burst shows in one of the two
  // passes. This pass is given no view and has to find the camera itself.
  if (!settings_.overUi || alive_ == 0) return;
  const Camera* camera = SceneRenderer::findCamera(scene());
  if (!camera) return;
  draw(painter, camera->projection({static_cast<float>(painter.width()), static_cast<float>(painter.height())}));
}

void ParticleBurst::draw(Painter& painter, const Camera::Projection& view) {
  settle();
  const Color tint = color();
  // Batch ends rise and the last one equals the particle count after settle, so this iterator only
  // moves forward and never runs off the list.
  auto batch = batches_.begin();
  for (std::size_t i = 0; i < particles_.size(); ++i) {
    while (i >= batch->end) ++batch;
    const Particle& p = particles_[i];
    const Vec3 c = view.toCamera(p.position);
    // Skipped before the divisions by depth below.
    if (c.z < view.nearClip) continue;
    // Runs from 1 at birth towards 0; it stays above 0 because update marks a particle dead as
    // soon as its age reaches its lifetime.
    const float life = 1.0f - batch->age / lifetimes_[i];
    if (settings_.confetti) {
      // Full strength until the last fifth of its life, then a quick fade.
      const float fade = std::min(1.0f, life * 5.0f);
      const Color col{p.color.r * tint.r, p.color.g * tint.g, p.color.b * tint.b, p.color.a * tint.a * fade};
      drawStrip(painter, view.toPainter(c), p.radius * view.focal / c.z, p, col);
      continue;
    }
    // Shrinks to 0.4 of its size at the end; halfway through life the factor is 0.7. focal / c.z
    // turns world units into pixels.
    const float radius = p.radius * (0.4f + 0.6f * life) * view.focal / c.z;
    const Color col{p.color.r * tint.r, p.color.g * tint.g, p.color.b * tint.b, p.color.a * tint.a * life};
    shapes::circle(painter, view.toPainter(c), radius, col);
  }
}

void ParticleBurst::drawStrip(Painter& painter, Vec2 at, float radius, const Particle& p, Color color) {
  // A strip twice as long as wide, turned by its spin and narrowed by its flip (a strip seen
  // edge-on); the flip darkens the back face a little.
  const float flip = std::cos(p.spin * 1.7f);
  const float ux = std::cos(p.spin), uy = std::sin(p.spin);
  const Vec2 along{ux * radius, uy * radius};
  // The direction of along turned by a quarter and half as long. At flip 0 the strip collapses to
  // a line, and a negative flip swaps its long sides.
  const Vec2 across{-uy * radius * 0.5f * flip, ux * radius * 0.5f * flip};
  const float shade = flip < 0 ? 0.75f : 1.0f;
  const Color c{color.r * shade, color.g * shade, color.b * shade, color.a};
  // Corners go around the strip, so the two triangles share the diagonal from 0 to 2.
  strip_[0] = {at - along - across, c};
  strip_[1] = {at + along - across, c};
  strip_[2] = {at + along + across, c};
  strip_[3] = {at - along + across, c};
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  painter.drawGeometry(strip_, kIndices);
}

void ParticleBurst::describe(Fields& f) {
  WorldRenderer::describe(f);
  Settings& s = settings_;
  // Ranges are written [min, max].
  Vec2 speed{s.speed.min, s.speed.max}, lifetime{s.lifetime.min, s.lifetime.max}, size{s.size.min, s.size.max};
  f.field("count", s.count);
  f.field("speed", speed);
  f.field("lifetime", lifetime);
  f.field("size", size);
  f.field("colors", s.colors);
  f.field("gravity", s.gravity);
  f.field("drag", s.drag);
  f.field("planar", s.planar);
  f.field("playOnStart", s.playOnStart);
  f.field("destroyWhenDone", s.destroyWhenDone);
  f.field("confetti", s.confetti);
  f.field("overUi", s.overUi);
  // Copied back before the checks, which therefore test whatever values the fields left in the
  // locals.
  s.speed = {speed.x, speed.y};
  s.lifetime = {lifetime.x, lifetime.y};
  s.size = {size.x, size.y};
  // Equal ends are allowed and make pick return a constant; a NaN at either end fails the
  // comparisons.
  const auto goodRange = [](Range r) { return r.min >= 0 && r.min <= r.max; };
  f.check("count", s.count >= 0, "must be >= 0");
  f.check("speed", goodRange(s.speed), "must be [min, max] with 0 <= min <= max");
  f.check("lifetime", goodRange(s.lifetime), "must be [min, max] with 0 <= min <= max");
  f.check("size", goodRange(s.size), "must be [min, max] with 0 <= min <= max");
  f.check("drag", s.drag >= 0, "must be >= 0");
}

}  // namespace engine
