#pragma once
// Base of the 2D colliders (circle, box, polygon). A collider takes part in contacts and queries
// while it is enabled and its node is active in the hierarchy; a disabled one takes part in
// nothing. It rides on the nearest simulated Rigidbody2D on its node or an ancestor; without one
// it is static, with a body of its own that follows the node's world position, rotation and
// scale before every step. A collider riding on a body follows the scale of its node; one on a
// child node of the body keeps the placement it had when it was attached. The body it rides on
// is settled when it is enabled, or when a body above it starts or stops (moving the node under
// another parent changes nothing until then).
// The node's layer (0..31) decides, through the world's collision matrix, what it touches.
#include <cstdint>

#include <box2d/b2_math.h>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/WorldPose.h"

class b2Body;
class b2Fixture;
class b2Shape;
class b2PolygonShape;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

class Collider2D : public Component {
 public:
  ~Collider2D() override;

  // Shape offset in the node's local space.
  Vec2 offset() const { return offset_; }
  void setOffset(Vec2 offset);
  // A trigger reports overlaps (enter, stay) instead of collisions.
  bool isTrigger() const { return trigger_; }
  void setTrigger(bool trigger);

  // The body it rides on, or none when it is static.
  Rigidbody2D* attachedRigidbody() const { return rigidbody_; }
  // True while it takes part in contacts and queries. A shape scaled down to nothing takes part
  // in nothing until it has a size again.
  bool inWorld() const { return inWorld_; }
  bool hasShape() const { return fixture_ != nullptr; }
  // Creation order among colliders; query results are sorted by it.
  std::uint64_t creationOrder() const { return creationOrder_; }

  // Designer values: offset, isTrigger (and each shape's own).
  void describe(Fields& f) override;
  void onEnable() override;
  void onDisable() override;

 protected:
  Collider2D();
  // A copy takes the designer values and comes later in creation order.
  Collider2D(const Collider2D& other);

  // Where the shape goes: the collider node's world pose and the frame of the body.
  struct Placement {
    WorldPose node;
    b2Transform body;
    // A point of the node's local plane, in the body's frame.
    b2Vec2 toBody(Vec2 local) const {
      const Vec3 w = node.apply(Vec3(local, 0));
      return b2MulT(body, b2Vec2(w.x, w.y));
    }
    float radiusScale() const;
  };

  // Writes the shape for `placement`; false when it has no area (scaled to nothing).
  virtual bool computeShape(const Placement& placement) = 0;
  virtual const b2Shape& shape() const = 0;
  // Copies the computed shape over the fixture's own copy (same shape kind).
  virtual void copyShapeInto(b2Shape& target) const = 0;
  // The shape's parameters changed: rebuilds it in place.
  void reshape();
  // Makes `polygon` the convex hull of `points`; false when the hull has no area or an edge
  // too short for the physics.
  static bool setConvex(b2PolygonShape& polygon, const b2Vec2* points, int count);
  // The node's path, for error messages.
  std::string where() const;

 private:
  friend class PhysicsWorld;
  friend class Rigidbody2D;

  Rigidbody2D* findRigidbody() const;
  void attach();
  void detach();
  // Applies the computed shape to the fixture: creates, updates or removes it.
  void applyShape(b2Body& body, const Placement& placement);
  void syncBeforeStep();
  int checkedLayer() const;
  b2Transform bodyFrame() const;

  // What each step reads first, together.
  int layer_ = 0;
  bool trigger_ = false;
  bool inWorld_ = false;
  bool onBodyNode_ = false;  // riding on a body of its own node
  b2Body* ownBody_ = nullptr;
  WorldPose attachedPose_;  // pose the shape was built for (all of it, or the scale when riding)
  Rigidbody2D* rigidbody_ = nullptr;
  b2Fixture* fixture_ = nullptr;
  Vec2 offset_{0, 0};
  std::uint64_t creationOrder_;
};

}  // namespace engine
