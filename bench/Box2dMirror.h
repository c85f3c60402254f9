#pragma once
// Raw Box2D holding the same bodies as a game scene's physics world: every 2D collider taking
// part, at its node's world pose and scale, with the scene's layer matrix as the contact filter;
// the balls as dynamic bodies moved by placement, like the game's. The yardstick of the
// interleaved benchmarks: what the game's work would cost on Box2D alone.
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"
#include "shooters/Ball.h"

class Box2dMirror : public b2ContactFilter, public b2ContactListener {
 public:
  explicit Box2dMirror(engine::Scene& scene) : world_(b2Vec2(0, 0)) {
    engine::PhysicsWorld& physics = scene.system<engine::PhysicsWorld>();
    for (int a = 0; a < 32; ++a) {
      matrix_[a] = 0;
      for (int b = 0; b < 32; ++b)
        if (physics.layersCollide(a, b)) matrix_[a] |= 1u << b;
    }
    world_.SetContactFilter(this);
    world_.SetContactListener(this);
    world_.SetContinuousPhysics(false);
    std::vector<engine::Collider2D*> colliders;
    scene.root().getComponentsInChildren(colliders);
    for (engine::Collider2D* c : colliders)
      if (c->inWorld() && c->hasShape() && !c->node().getComponentInParent<Ball>()) add(*c, b2_staticBody);
  }

  // A ball as the game placed it in one step.
  struct BallPose {
    int id;
    b2Vec2 position;
    float radius;
    int layer;
  };
  static void recordPoses(const std::vector<Ball*>& balls, std::vector<BallPose>& out) {
    out.clear();
    for (Ball* ball : balls) {
      auto* c = ball->node().getComponentInChildren<engine::CircleCollider2D>();
      if (!c || !c->inWorld()) continue;
      const engine::Vec3 p = c->node().position();
      const engine::Vec3 s = c->node().lossyScale();
      out.push_back({ball->instanceId(), b2Vec2(p.x, p.y), c->radius() * std::max(std::abs(s.x), std::abs(s.y)),
                     c->node().layer()});
    }
  }

  // Makes the mirror's balls those of `poses`; untimed bookkeeping.
  void matchBalls(const std::vector<BallPose>& poses) {
    std::map<int, b2Body*> kept;
    for (const BallPose& pose : poses) {
      auto it = balls_.find(pose.id);
      if (it != balls_.end()) {
        kept.insert(*it);
        balls_.erase(it);
        continue;
      }
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position = pose.position;
      def.allowSleep = false;
      b2Body* body = world_.CreateBody(&def);
      b2CircleShape circle;
      circle.m_radius = pose.radius;
      b2FixtureDef fd;
      fd.shape = &circle;
      fd.userData.pointer = static_cast<uintptr_t>(pose.layer);
      body->CreateFixture(&fd);
      kept[pose.id] = body;
    }
    for (auto& [id, body] : balls_) world_.DestroyBody(body);
    balls_ = std::move(kept);
  }

  // One step as the game does it: every ball placed and stopped, then the simulation.
  void step(const std::vector<BallPose>& poses, float seconds) {
    for (const BallPose& pose : poses) {
      auto it = balls_.find(pose.id);
      if (it == balls_.end()) continue;
      it->second->SetTransform(pose.position, 0);
      it->second->SetLinearVelocity(b2Vec2(0, 0));
    }
    world_.Step(seconds, 8, 3);
  }

  // A closest-hit ray cast on `mask` (the hit's point and normal, whether it is the central
  // bar; false when none).
  bool raycast(b2Vec2 from, b2Vec2 to, std::uint32_t mask, b2Vec2& point, b2Vec2& normal, bool& central) {
    struct Closest : b2RayCastCallback {
      std::uint32_t mask;
      const Box2dMirror* self;
      bool hit = false;
      b2Vec2 point, normal;
      bool central = false;
      float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
        if (!(mask & (1u << self->layerOf(f)))) return -1;
        hit = true;
        point = p;
        normal = n;
        central = (f->GetUserData().pointer >> 8) & 1u;
        return fraction;
      }
    } cb;
    cb.mask = mask;
    cb.self = this;
    world_.RayCast(&cb, from, to);
    point = cb.point;
    normal = cb.normal;
    central = cb.central;
    return cb.hit;
  }
  // Every hit on `mask` along the segment; returns their count.
  int raycastAll(b2Vec2 from, b2Vec2 to, std::uint32_t mask) {
    struct All : b2RayCastCallback {
      std::uint32_t mask;
      const Box2dMirror* self;
      int count = 0;
      float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2&, float) override {
        if (!(mask & (1u << self->layerOf(f)))) return -1;
        ++count;
        return 1;
      }
    } cb;
    cb.mask = mask;
    cb.self = this;
    if (b2DistanceSquared(from, to) > 1e-12f) world_.RayCast(&cb, from, to);
    return cb.count;
  }

  int contactsBegun() const { return begun_; }
  int staticBodies() const { return statics_; }

 private:
  int layerOf(b2Fixture* f) const { return static_cast<int>(f->GetUserData().pointer & 0xffu); }

  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override { return (matrix_[layerOf(a)] >> layerOf(b)) & 1u; }
  void BeginContact(b2Contact*) override { ++begun_; }

  b2Body* add(engine::Collider2D& c, b2BodyType type) {
    const engine::Node& n = c.node();
    const engine::Vec3 p = n.position();
    const engine::Vec3 s = n.lossyScale();
    const engine::Vec3 x = n.rotation() * engine::Vec3(1, 0, 0);
    b2BodyDef def;
    def.type = type;
    def.position.Set(p.x, p.y);
    def.angle = std::atan2(x.y, x.x);
    def.allowSleep = false;
    b2Body* body = world_.CreateBody(&def);
    b2FixtureDef fd;
    fd.isSensor = c.isTrigger();
    fd.userData.pointer = static_cast<uintptr_t>(n.layer()) | (n.compareTag("Central") ? 0x100u : 0u);
    const engine::Vec2 o = c.offset() * engine::Vec2(s.x, s.y);
    b2CircleShape circle;
    b2PolygonShape box;
    if (auto* cc = dynamic_cast<engine::CircleCollider2D*>(&c)) {
      circle.m_radius = cc->radius() * std::max(std::abs(s.x), std::abs(s.y));
      circle.m_p.Set(o.x, o.y);
      fd.shape = &circle;
    } else if (auto* bc = dynamic_cast<engine::BoxCollider2D*>(&c)) {
      box.SetAsBox(std::abs(bc->size().x * s.x) / 2, std::abs(bc->size().y * s.y) / 2, b2Vec2(o.x, o.y), 0);
      fd.shape = &box;
    } else if (auto* pc = dynamic_cast<engine::PolygonCollider2D*>(&c)) {
      std::vector<b2Vec2> pts;
      for (engine::Vec2 q : pc->points()) pts.emplace_back(q.x * s.x + o.x, q.y * s.y + o.y);
      box.Set(pts.data(), static_cast<int>(pts.size()));
      fd.shape = &box;
    } else {
      world_.DestroyBody(body);
      return nullptr;
    }
    body->CreateFixture(&fd);
    if (type == b2_staticBody) ++statics_;
    return body;
  }

  b2World world_;
  std::uint32_t matrix_[32];
  std::map<int, b2Body*> balls_;
  int begun_ = 0;
  int statics_ = 0;
};
