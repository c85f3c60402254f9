#pragma once
// The level's short effects (a ball's hit burst, a gate's sparks) kept for reuse, so that a busy
// match makes no new objects for them. A copy whose bursts have played out waits, inactive,
// under the pool's shelf instead of being destroyed, and comes back as a fresh copy of its
// template would (Scene::revive): the same lifecycle, instance numbers and place in the frame
// loop, with the pose and burst settings the template gave it. Only templates whose root ends
// itself (a burst that destroys its node when done) and whose other nodes do not are kept;
// others are copied each time as before.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/TemplateRef.h"
#include "engine/render/ParticleBurst.h"

namespace engine {
class Node;
}  // namespace engine

class EffectPool {
 public:
  // A copy of `effect` under `parent`, its root at world position `at`: a kept one made new
  // again, else a fresh copy. The shelf is made under `owner` when first needed; it must
  // outlive the copies' parents' changes (a level that goes takes its live effects with it).
  engine::Node* Play(const engine::TemplateRef& effect, engine::Node& parent, engine::Vec3 at, engine::Node& owner);
  // Copies waiting on the shelf.
  int KeptCount() const;

 private:
  struct Copy {
    engine::Ref<engine::Node> node;
    std::vector<engine::ParticleBurst*> bursts;  // in tree order; valid while `node` is
  };
  // What a fresh copy of one template starts with, taken from its first copy, and its kept
  // copies in the order they were made (the last made of those on the shelf plays next).
  struct Kind {
    engine::TemplateRef effect;
    bool poolable = false;
    engine::Vec3 position{0, 0, 0}, scale{1, 1, 1};
    engine::Quat rotation{1, 0, 0, 0};
    std::vector<engine::ParticleBurst::Settings> settings;  // its bursts', in tree order
    std::vector<Copy> copies;
  };

  std::size_t KindOf(const engine::TemplateRef& effect, engine::Node& fresh);
  engine::Node* Revive(const Kind& kind, Copy& copy, engine::Node& parent);
  bool Shelved(const Copy& copy) const;

  engine::Ref<engine::Node> shelf_;
  std::vector<Kind> kinds_;
};
