#pragma once
// A 2D rigid body. The colliders on its node and below ride on it; without one a collider is
// static. A ball is a dynamic body that the game places directly every step with its velocities
// zeroed: setPosition moves body and node at once. Dynamic and kinematic bodies never sleep,
// since sleeping bodies form no trigger contacts. The node follows the body after each step
// (a placed body pushed out of a wall moves its node too), and the body follows its node when
// code moves the node between steps.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;

namespace engine {

class Collider2D;
class PhysicsWorld;

class Rigidbody2D : public Component {
 public:
  enum class BodyType { Dynamic, Kinematic, Static };

  Rigidbody2D() = default;
  ~Rigidbody2D() override;

  BodyType bodyType() const { return type_; }
  void setBodyType(BodyType type);

  // World position in the xy plane, and the turn about z in degrees.
  Vec2 position() const;
  void setPosition(Vec2 position);
  float rotation() const;
  void setRotation(float degrees);
  // Both at once, with one placement of the body: what setPosition then setRotation do.
  void setPositionAndRotation(Vec2 position, float degrees);

  // World units per second, and degrees per second.
  Vec2 velocity() const;
  void setVelocity(Vec2 velocity);
  float angularVelocity() const;
  void setAngularVelocity(float degreesPerSecond);
  // Both velocities to zero, as setVelocity({0, 0}) and setAngularVelocity(0) do; a body
  // already at rest (a ball between its placements, mostly) is left untouched.
  void stop();

  // True while it has a body in the world (enabled, on an active node).
  bool simulated() const { return body_ != nullptr; }

  // Designer value: bodyType ("Dynamic", "Kinematic" or "Static").
  void describe(Fields& f) override;
  void onEnable() override;
  void onDisable() override;

 private:
  friend class Collider2D;
  friend class PhysicsWorld;

  void createBody();
  void destroyBody();
  // Code moved the node since the last step: the body follows.
  void syncBeforeStep();
  // The step moved the body: the node follows.
  void writeBackAfterStep();
  // Places the node at `position` (keeping its z) and turns it by `turnRadians` about z. Placed
  // `placements` times over, the node lands where that many calls in a row would put it (its z
  // is read back from the placement before).
  void moveNode(Vec2 position, float turnRadians, int placements = 1);

  // What each step reads first, together.
  BodyType type_ = BodyType::Dynamic;
  b2Body* body_ = nullptr;
  // The node and body poses as last seen in agreement, so either side's change is noticed.
  Vec2 nodePosition_{0, 0};
  Quat nodeRotation_{1, 0, 0, 0};
  Vec2 bodyPosition_{0, 0};
  float bodyAngle_ = 0;
  std::vector<Collider2D*> riders_;
  std::vector<Collider2D*> collidersBelow_;  // createBody's list, kept for its storage
};

}  // namespace engine
