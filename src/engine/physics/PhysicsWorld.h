#pragma once
// A scene's 2D physics world, on Box2D. Colliders and rigid bodies register themselves while
// they run. Each fixed step the scene calls step(), which moves bodies after their nodes, steps
// the simulation and moves nodes after their bodies, collecting contacts as they begin and end
// (the simulation is locked while it reports them). dispatchContacts() then tells the
// components: collision-enter and trigger-enter once per pair that started touching, then
// trigger-stay for every trigger pair still overlapping, on every step (the step a pair enters
// included). Both sides hear of it: the components on the collider's node, and on its rigid
// body's node when that is another. A notification whose
// collider was destroyed or disabled by an earlier one is skipped; notifications may destroy
// anything, at once or at the end of the frame.
// Units are world units (the arena is about 10 x 20); there is no gravity unless set.
// Contacts only form where at least one side is a dynamic body.
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ray3.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneSystem.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/physics/RaycastHit3D.h"

namespace engine {

class Collider2D;
class Collider3D;
class Node;
class Rigidbody2D;
class Scene;

class PhysicsWorld : public SceneSystem, private b2ContactListener, private b2ContactFilter {
 public:
  static constexpr int kLayerCount = 32;
  static constexpr std::uint32_t kAllLayers = 0xffffffffu;
  static constexpr float kUnlimited = std::numeric_limits<float>::infinity();

  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // One physics step of `seconds`; contacts are collected, not dispatched.
  void step(float seconds);
  // The scene's fixed step: one physics step, then its contact notifications.
  void fixedStep(float seconds) override {
    step(seconds);
    dispatchContacts();
  }
  // Delivers the contact notifications collected by the last step.
  void dispatchContacts();

  Vec2 gravity() const;
  void setGravity(Vec2 gravity);

  // The collision matrix between node layers (0..31); every pair collides at first.
  void setLayerCollision(int layerA, int layerB, bool collide);
  bool layersCollide(int layerA, int layerB) const;

  // Ray casts from `origin` along `direction` for `length` world units, against colliders on
  // the layers of `layerMask`, triggers included. A collider that contains the origin is not
  // hit. raycastAll returns every collider hit (once each, where the ray enters it), nearest
  // first.
  std::optional<RaycastHit2D> raycast(Vec2 origin, Vec2 direction, float length = kUnlimited,
                                      std::uint32_t layerMask = kAllLayers) const;
  std::vector<RaycastHit2D> raycastAll(Vec2 origin, Vec2 direction, float length = kUnlimited,
                                       std::uint32_t layerMask = kAllLayers) const;
  // The same into `hits` (cleared first), reusing its storage.
  void raycastAll(Vec2 origin, Vec2 direction, float length, std::uint32_t layerMask,
                  std::vector<RaycastHit2D>& hits) const;
  // The colliders of those hits into `hits` (cleared first), in no particular order: for a
  // query that only adds up what it meets, without the references and sorting.
  void raycastColliders(Vec2 origin, Vec2 direction, float length, std::uint32_t layerMask,
                        std::vector<Collider2D*>& hits) const;
  // Every collider on `layerMask` that overlaps the box of `size` centred on `center`, turned
  // by `angleDegrees`, in creation order.
  std::vector<Ref<Collider2D>> overlapBox(Vec2 center, Vec2 size, float angleDegrees = 0,
                                          std::uint32_t layerMask = kAllLayers) const;

  // The closest 3D collider on `layerMask` hit by `ray` within `maxDistance`.
  std::optional<RaycastHit3D> raycast3D(const Ray3& ray, float maxDistance = kUnlimited,
                                        std::uint32_t layerMask = kAllLayers) const;

 private:
  friend class Collider2D;
  friend class Collider3D;
  friend class Rigidbody2D;

  struct Enter {
    Ref<Collider2D> a, b;
    bool trigger;
    Vec2 point;
    Vec2 normal;  // from a toward b
  };
  struct TriggerContact {
    b2Contact* contact;
    Ref<Collider2D> a, b;
    bool ended;
  };

  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;

  // Calls `deliver(component, other)` on the running components of `self`'s node (and of its
  // rigid body's node when that is another) that handle `kind`, while both colliders still take
  // part.
  template <class Deliver>
  void notify(const Ref<Collider2D>& self, const Ref<Collider2D>& other, Component::Contact kind, Deliver deliver);
  void collectReceivers(const Node& node, Component::Contact kind);
  void dropEndedTriggers();

  Scene& scene_;
  b2World world_;
  std::uint32_t matrix_[kLayerCount];
  std::vector<Collider2D*> colliders_;
  std::vector<Rigidbody2D*> bodies_;
  std::vector<Collider3D*> colliders3D_;
  std::vector<Enter> enters_;
  std::vector<TriggerContact> triggers_;
  std::vector<Component*> receivers_;      // of the notification being delivered
  std::vector<Ref<Component>> laterOnes_;  // those after the first, held across its delivery
  bool dispatching_ = false;
};

}  // namespace engine
