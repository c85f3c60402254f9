#pragma once
// Builders for physics tests: balls (dynamic bodies placed directly every step, as the game
// does), walls and trigger areas, and a component that records every contact notification.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace physics_test {

using engine::Vec2;
using engine::Vec3;

// One notification as seen by a recorder; shared so it survives the recorder's destruction.
struct Event {
  std::string receiver;  // name of the receiving node
  std::string kind;      // "collision", "enter" or "stay"
  std::string other;     // name of the other node
  Vec2 point{0, 0};
  Vec2 normal{0, 0};
};
using EventLog = std::shared_ptr<std::vector<Event>>;

class Recorder : public engine::Component {
 public:
  explicit Recorder(EventLog log) : log_(std::move(log)) {}
  // Runs after each notification is logged; may destroy things.
  std::function<void(Recorder&, const Event&)> react;

  void onCollisionEnter(const engine::Collision2D& c) override {
    record({node().name(), "collision", c.node().name(), c.point, c.normal});
  }
  void onTriggerEnter(engine::Collider2D& other) override { record({node().name(), "enter", other.node().name()}); }
  void onTriggerStay(engine::Collider2D& other) override { record({node().name(), "stay", other.node().name()}); }

 private:
  void record(Event e) {
    log_->push_back(e);
    // A copy: the reaction may destroy this recorder, and the function with it.
    if (auto reaction = react) reaction(*this, e);
  }
  EventLog log_;
};

// Moves its ball by direct placement each step, zeroing the velocities first; stops at the
// first collision, as a bounce would turn it away.
class Mover : public engine::Component {
 public:
  Vec2 velocity{0, 0};
  int steps = 0;

  void fixedUpdate() override {
    ++steps;
    auto* body = node().getComponent<engine::Rigidbody2D>();
    body->setVelocity({0, 0});
    body->setAngularVelocity(0);
    body->setPosition(body->position() + velocity * scene().time().deltaTime());
  }
  void onCollisionEnter(const engine::Collision2D&) override { velocity = {0, 0}; }
};

inline engine::Node* makeBall(engine::Scene& scene, const std::string& name, Vec2 at, float radius = 0.3f,
                              int layer = 0) {
  engine::Node* node = scene.createNode(name);
  node->setTag("Ball");
  node->setLayer(layer);
  node->setPosition({at, 0});
  node->addComponent<engine::Rigidbody2D>();
  node->addComponent<engine::CircleCollider2D>()->setRadius(radius);
  return node;
}

inline engine::Node* makeBox(engine::Scene& scene, const std::string& name, Vec2 center, Vec2 size,
                             bool trigger = false, int layer = 0, float degrees = 0) {
  engine::Node* node = scene.createNode(name);
  node->setLayer(layer);
  node->setPosition({center, 0});
  node->setEulerAngles({0, 0, degrees});
  auto* box = node->addComponent<engine::BoxCollider2D>();
  box->setSize(size);
  box->setTrigger(trigger);
  return node;
}

inline int count(const EventLog& log, const std::string& receiver, const std::string& kind,
                 const std::string& other) {
  int n = 0;
  for (const Event& e : *log) n += e.receiver == receiver && e.kind == kind && e.other == other;
  return n;
}

}  // namespace physics_test
