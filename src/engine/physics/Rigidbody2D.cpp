#include "engine/physics/Rigidbody2D.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include <box2d/box2d.h>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/WorldPose.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

b2BodyType toBox2d(Rigidbody2D::BodyType type) {
  switch (type) {
    case Rigidbody2D::BodyType::Dynamic: return b2_dynamicBody;
    case Rigidbody2D::BodyType::Kinematic: return b2_kinematicBody;
    case Rigidbody2D::BodyType::Static: return b2_staticBody;
  }
  return b2_dynamicBody;
}

bool goingAway(const Node& node) {
  for (const Node* n = &node; n; n = n->parent())
    if (n->destroying()) return true;
  return false;
}

}  // namespace

Rigidbody2D::~Rigidbody2D() {
  if (body_) destroyBody();
}

void Rigidbody2D::describe(Fields& f) {
  f.choice("bodyType", type_,
           {{"Dynamic", BodyType::Dynamic}, {"Kinematic", BodyType::Kinematic}, {"Static", BodyType::Static}});
}

void Rigidbody2D::onEnable() { createBody(); }

void Rigidbody2D::onDisable() { destroyBody(); }

void Rigidbody2D::createBody() {
  PhysicsWorld& world = scene().system<PhysicsWorld>();
  const WorldPose pose = WorldPose::of(node());
  b2BodyDef def;
  def.type = toBox2d(type_);
  def.position.Set(pose.position.x, pose.position.y);
  def.angle = pose.angleZ();
  def.allowSleep = false;
  body_ = world.world_.CreateBody(&def);
  nodePosition_ = bodyPosition_ = Vec2(pose.position);
  nodeRotation_ = pose.rotation;
  bodyAngle_ = def.angle;
  world.bodies_.push_back(this);

  // Colliders below that rode on a body further up, or stood alone, move onto this one.
  std::vector<Collider2D*>& colliders = collidersBelow_;
  colliders.clear();
  node().getComponentsInChildren(colliders);
  for (Collider2D* c : colliders)
    if (c->inWorld_ && c->rigidbody_ != this && c->findRigidbody() == this) {
      c->detach();
      c->attach();
    }
  colliders.clear();
}

void Rigidbody2D::destroyBody() {
  PhysicsWorld& world = scene().system<PhysicsWorld>();
  b2Body* body = body_;
  // Taken whole (each detach would erase itself from the list) and given back below, so the
  // list keeps its storage.
  std::vector<Collider2D*> riders = std::move(riders_);
  riders_.clear();
  for (Collider2D* c : riders) c->detach();
  body_ = nullptr;
  std::erase(world.bodies_, this);
  world.world_.DestroyBody(body);
  // Riders that stay in the world find another body, or stand alone.
  for (Collider2D* c : riders)
    if (c->inWorld_ && c->isActiveAndEnabled() && !goingAway(c->node())) c->attach();
  riders.clear();
  if (riders_.empty()) riders_ = std::move(riders);
}

void Rigidbody2D::setBodyType(BodyType type) {
  if (type == type_) return;
  type_ = type;
  if (body_) body_->SetType(toBox2d(type));
}

Vec2 Rigidbody2D::position() const {
  if (body_) return {body_->GetPosition().x, body_->GetPosition().y};
  return Vec2(WorldPose::of(node()).position);
}

void Rigidbody2D::setPosition(Vec2 position) {
  if (body_) {
    body_->SetTransform(b2Vec2(position.x, position.y), body_->GetAngle());
    bodyPosition_ = position;
  }
  moveNode(position, 0);
}

float Rigidbody2D::rotation() const {
  const float radians = body_ ? body_->GetAngle() : WorldPose::of(node()).angleZ();
  return radians * kRadToDeg;
}

void Rigidbody2D::setRotation(float degrees) {
  const float radians = degrees * kDegToRad;
  const float turn = radians - (body_ ? bodyAngle_ : WorldPose::of(node()).angleZ());
  if (body_) {
    body_->SetTransform(body_->GetPosition(), radians);
    bodyAngle_ = radians;
  }
  moveNode(position(), turn);
}

void Rigidbody2D::setPositionAndRotation(Vec2 position, float degrees) {
  const float radians = degrees * kDegToRad;
  if (!body_) {
    setPosition(position);
    setRotation(degrees);
    return;
  }
  const float turn = radians - bodyAngle_;
  body_->SetTransform(b2Vec2(position.x, position.y), radians);
  bodyPosition_ = position;
  bodyAngle_ = radians;
  // The node moves as through the two calls, so it lands on exactly the same values.
  moveNode(position, turn, 2);
}

Vec2 Rigidbody2D::velocity() const {
  if (!body_) return {0, 0};
  return {body_->GetLinearVelocity().x, body_->GetLinearVelocity().y};
}

void Rigidbody2D::setVelocity(Vec2 velocity) {
  if (body_) body_->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

float Rigidbody2D::angularVelocity() const { return body_ ? body_->GetAngularVelocity() * kRadToDeg : 0; }

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
  if (body_) body_->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

void Rigidbody2D::stop() {
  if (!body_) return;
  // At rest means +0 exactly: a -0 is still set to +0, as the two setters would.
  const auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
  const b2Vec2& v = body_->GetLinearVelocity();
  if ((bits(v.x) | bits(v.y)) != 0) body_->SetLinearVelocity(b2Vec2(0, 0));
  if (bits(body_->GetAngularVelocity()) != 0) body_->SetAngularVelocity(0);
}

void Rigidbody2D::syncBeforeStep() {
  const WorldPose pose = WorldPose::of(node());
  const Vec2 position(pose.position);
  const bool moved = position != nodePosition_;
  const bool turned = pose.rotation != nodeRotation_;
  if (!moved && !turned) return;
  // Only what code changed is taken from the node: a body placed exactly keeps its position
  // when only the node's turn changed (the node's world position is a rounded copy of it).
  if (moved) nodePosition_ = bodyPosition_ = position;
  if (turned) {
    nodeRotation_ = pose.rotation;
    bodyAngle_ = pose.angleZ();
  }
  body_->SetTransform(b2Vec2(bodyPosition_.x, bodyPosition_.y), bodyAngle_);
}

void Rigidbody2D::writeBackAfterStep() {
  if (type_ == BodyType::Static) return;
  const Vec2 position(body_->GetPosition().x, body_->GetPosition().y);
  const float angle = body_->GetAngle();
  if (position == bodyPosition_ && angle == bodyAngle_) return;
  const float turn = angle - bodyAngle_;
  bodyPosition_ = position;
  bodyAngle_ = angle;
  moveNode(position, turn);
}

void Rigidbody2D::moveNode(Vec2 position, float turnRadians, int placements) {
  Node& n = node();
  const WorldPose parent = WorldPose::ofParent(n);
  if (parent.invertible()) {
    // A placement depends on the node only through the z it reads back: once that z comes
    // back unchanged, every further placement would land where the last one did.
    float z = parent.apply(n.localPosition()).z;
    for (int i = 0; i < placements; ++i) {
      const Vec3 local = parent.inverseApply(Vec3(position.x, position.y, z));
      n.setLocalPosition(local);
      if (i + 1 == placements) break;
      const float next = parent.apply(local).z;
      if (std::bit_cast<std::uint32_t>(next) == std::bit_cast<std::uint32_t>(z)) break;
      z = next;
    }
  } else {
    for (int i = 0; i < placements; ++i) n.setPosition(Vec3(position.x, position.y, parent.apply(n.localPosition()).z));
  }
  if (turnRadians != 0) {
    const Quat worldRotation = glm::angleAxis(turnRadians, Vec3(0, 0, 1)) * (parent.rotation * n.localRotation());
    n.setLocalRotation(glm::inverse(parent.rotation) * worldRotation);
  }
  // Remember what the node now reads as, so the next step does not take it for a move by code
  // (asked of the node, which keeps it for that step's look).
  const WorldPose& now = n.worldPose();
  nodePosition_ = Vec2(now.position);
  nodeRotation_ = now.rotation;
}

}  // namespace engine
