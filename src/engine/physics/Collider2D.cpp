#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <box2d/box2d.h>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/data/Fields.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {
std::uint64_t nextCreationOrder = 0;

// The world's contact filter reads the layer from the fixture, next to what the broad phase
// already has in hand, rather than from the collider.
b2Filter filterOf(int layer) {
  b2Filter filter;
  filter.categoryBits = static_cast<std::uint16_t>(layer);
  return filter;
}

b2Transform transformOf(const WorldPose& pose) {
  return b2Transform(b2Vec2(pose.position.x, pose.position.y), b2Rot(pose.angleZ()));
}
}  // namespace

Collider2D::Collider2D() : creationOrder_(nextCreationOrder++) {}

Collider2D::Collider2D(const Collider2D& other)
    : Component(other), trigger_(other.trigger_), offset_(other.offset_), creationOrder_(nextCreationOrder++) {}

Collider2D::~Collider2D() {
  if (inWorld_) {
    detach();
    std::erase(scene().system<PhysicsWorld>().colliders_, this);
  }
}

float Collider2D::Placement::radiusScale() const {
  return std::max(std::abs(node.scale.x), std::abs(node.scale.y));
}

void Collider2D::describe(Fields& f) {
  f.field("offset", offset_);
  f.field("isTrigger", trigger_);
}

std::string Collider2D::where() const { return node().path(); }

void Collider2D::onEnable() {
  inWorld_ = true;
  scene().system<PhysicsWorld>().colliders_.push_back(this);
  attach();
}

void Collider2D::onDisable() {
  detach();
  inWorld_ = false;
  std::erase(scene().system<PhysicsWorld>().colliders_, this);
}

void Collider2D::setOffset(Vec2 offset) {
  offset_ = offset;
  reshape();
}

void Collider2D::setTrigger(bool trigger) {
  if (trigger == trigger_) return;
  trigger_ = trigger;
  // A fresh fixture, so contacts end and start again under their new kind.
  if (inWorld_) {
    detach();
    attach();
  }
}

int Collider2D::checkedLayer() const {
  const int layer = node().layer();
  if (layer < 0 || layer >= PhysicsWorld::kLayerCount)
    throw std::out_of_range(where() + ": collider on layer " + std::to_string(layer) + ", outside 0..31");
  return layer;
}

Rigidbody2D* Collider2D::findRigidbody() const {
  for (const Node* n = &node(); n; n = n->parent())
    for (const auto& c : n->components())
      if (auto* body = componentAs<Rigidbody2D>(c.get()); body && body->body_) return body;
  return nullptr;
}

void Collider2D::attach() {
  layer_ = checkedLayer();
  attachedPose_ = WorldPose::of(node());
  b2Body* body;
  if ((rigidbody_ = findRigidbody())) {
    onBodyNode_ = &rigidbody_->node() == &node();
    rigidbody_->riders_.push_back(this);
    body = rigidbody_->body_;
  } else {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(attachedPose_.position.x, attachedPose_.position.y);
    def.angle = attachedPose_.angleZ();
    ownBody_ = scene().system<PhysicsWorld>().world_.CreateBody(&def);
    body = ownBody_;
  }
  applyShape(*body, Placement{attachedPose_, bodyFrame()});
}

b2Transform Collider2D::bodyFrame() const {
  // The frame of the body's node rather than the body itself: code may have moved the node since
  // the last step, and the body will follow it before the next one.
  if (rigidbody_ && &rigidbody_->node() != &node()) return transformOf(WorldPose::of(rigidbody_->node()));
  return transformOf(attachedPose_);
}

void Collider2D::detach() {
  if (fixture_) {
    fixture_->GetBody()->DestroyFixture(fixture_);
    fixture_ = nullptr;
  }
  if (ownBody_) {
    scene().system<PhysicsWorld>().world_.DestroyBody(ownBody_);
    ownBody_ = nullptr;
  }
  if (rigidbody_) {
    std::erase(rigidbody_->riders_, this);
    rigidbody_ = nullptr;
    onBodyNode_ = false;
  }
}

void Collider2D::applyShape(b2Body& body, const Placement& placement) {
  if (!computeShape(placement)) {
    if (fixture_) body.DestroyFixture(fixture_);
    fixture_ = nullptr;
    return;
  }
  if (fixture_) {
    // Updated in place: contacts carry on instead of ending and starting again.
    copyShapeInto(*fixture_->GetShape());
    if (body.GetType() != b2_staticBody) body.ResetMassData();
    body.SetTransform(body.GetPosition(), body.GetAngle());  // refreshes the broad-phase bounds
    return;
  }
  b2FixtureDef def;
  def.shape = &shape();
  def.isSensor = trigger_;
  def.density = 1;
  def.friction = 0;
  def.restitution = 0;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
  def.filter = filterOf(layer_);
  fixture_ = body.CreateFixture(&def);
}

void Collider2D::reshape() {
  if (!inWorld_ || (!ownBody_ && !rigidbody_)) return;
  b2Body& body = ownBody_ ? *ownBody_ : *rigidbody_->body_;
  attachedPose_ = WorldPose::of(node());
  applyShape(body, Placement{attachedPose_, bodyFrame()});
}

void Collider2D::syncBeforeStep() {
  if (node().layer() != layer_) {
    layer_ = checkedLayer();
    if (fixture_) fixture_->SetFilterData(filterOf(layer_));  // filtered again at the next step
  }
  if (ownBody_) {
    // Read where the node keeps it: most static colliders never move, and this runs for each of
    // them every step.
    const WorldPose& pose = node().worldPose();
    if (pose == attachedPose_) return;
    attachedPose_ = pose;
    const b2Transform xf = transformOf(pose);
    if (!computeShape(Placement{pose, xf})) {
      if (fixture_) ownBody_->DestroyFixture(fixture_);
      fixture_ = nullptr;
    } else if (fixture_) {
      copyShapeInto(*fixture_->GetShape());
    } else {
      applyShape(*ownBody_, Placement{pose, xf});
    }
    ownBody_->SetTransform(xf.p, xf.q.GetAngle());
  } else if (onBodyNode_) {
    if (node().lossyScale() != attachedPose_.scale) reshape();
  }
}

bool Collider2D::setConvex(b2PolygonShape& polygon, const b2Vec2* points, int count) {
  if (count < 3 || count > b2_maxPolygonVertices) return false;
  // Monotone-chain hull without collinear points, counter-clockwise, as the physics wants.
  b2Vec2 sorted[b2_maxPolygonVertices];
  std::copy(points, points + count, sorted);
  std::sort(sorted, sorted + count, [](const b2Vec2& a, const b2Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  auto cross = [](const b2Vec2& o, const b2Vec2& a, const b2Vec2& b) { return b2Cross(a - o, b - o); };
  b2Vec2 hull[2 * b2_maxPolygonVertices];
  int k = 0;
  for (int i = 0; i < count; ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], sorted[i]) <= 0) --k;
    hull[k++] = sorted[i];
  }
  for (int i = count - 2, lower = k + 1; i >= 0; --i) {
    while (k >= lower && cross(hull[k - 2], hull[k - 1], sorted[i]) <= 0) --k;
    hull[k++] = sorted[i];
  }
  const int n = k - 1;  // the last point repeats the first
  if (n < 3) return false;
  float area2 = 0;
  for (int i = 0; i < n; ++i) {
    const b2Vec2& a = hull[i];
    const b2Vec2& b = hull[(i + 1) % n];
    if (b2DistanceSquared(a, b) < b2_linearSlop * b2_linearSlop) return false;
    area2 += b2Cross(a, b);
  }
  if (area2 < 2 * b2_linearSlop * b2_linearSlop) return false;
  polygon.Set(hull, n);
  return true;
}

}  // namespace engine
