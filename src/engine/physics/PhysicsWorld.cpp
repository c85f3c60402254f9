#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ray3.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collider3D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/physics/RaycastHit3D.h"
#include "engine/physics/Rigidbody2D.h"

// Box2D times every step and every island of it for its profile (b2World::GetProfile), which
// nothing here reads. Debian's build reads the wall clock four times per island, and each ball
// in flight is an island of its own: about a tenth of a match's time. The library calls its
// timer through its symbol table, so these definitions, linked into the program, stand in for
// its own and read no clock. The profile's fields all read zero.
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.0f; }

namespace engine {

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Far beyond any arena; the simulation needs a finite segment.
constexpr float kLongestRay = 1e4f;

Collider2D* colliderOf(b2Fixture* fixture) { return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer); }

bool onMask(std::uint32_t mask, int layer) {
  return layer >= 0 && layer < PhysicsWorld::kLayerCount && (mask & (1u << layer));
}

bool takesPart(const Ref<Collider2D>& c) { return c && c->inWorld(); }

void checkLayer(int layer, const char* what) {
  if (layer < 0 || layer >= PhysicsWorld::kLayerCount)
    throw std::out_of_range(std::string("PhysicsWorld::") + what + ": layer " + std::to_string(layer) +
                            " is outside 0..31");
}

// A ray as the simulation wants it, or none when it cannot hit anything.
struct Segment {
  b2Vec2 from, to;
  float length;
};
std::optional<Segment> segmentOf(Vec2 origin, Vec2 direction, float length) {
  const float d = glm::length(direction);
  if (!(d > 0) || !(length > 0) || !std::isfinite(d)) return std::nullopt;
  length = std::min(length, kLongestRay);
  const Vec2 end = origin + direction / d * length;
  return Segment{b2Vec2(origin.x, origin.y), b2Vec2(end.x, end.y), length};
}

class RayCollector : public b2RayCastCallback {
 public:
  // Every hit goes into `all` when given, else only the closest is kept.
  RayCollector(std::uint32_t mask, float length, std::vector<RaycastHit2D>* all)
      : mask_(mask), length_(length), all_(all) {}

  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    Collider2D* c = colliderOf(fixture);
    if (!onMask(mask_, c->node().layer())) return -1;  // not on the mask: ignore, go on
    if (all_) {
      all_->push_back({{point.x, point.y}, {normal.x, normal.y}, fraction * length_, Ref<Collider2D>(c)});
      return 1;
    }
    // Closest so far; equal distances go to the older collider, so the answer is stable.
    if (best_ && fraction == fraction_ && c->creationOrder() > best_->creationOrder()) return fraction;
    best_ = c;
    point_ = point;
    normal_ = normal;
    fraction_ = fraction;
    return fraction;
  }

  std::optional<RaycastHit2D> closest() const {
    if (!best_) return std::nullopt;
    return RaycastHit2D{{point_.x, point_.y}, {normal_.x, normal_.y}, fraction_ * length_, Ref<Collider2D>(best_)};
  }

 private:
  std::uint32_t mask_;
  float length_;
  std::vector<RaycastHit2D>* all_;
  Collider2D* best_ = nullptr;
  b2Vec2 point_, normal_;
  float fraction_ = 2;
};

class ColliderCollector : public b2RayCastCallback {
 public:
  ColliderCollector(std::uint32_t mask, std::vector<Collider2D*>& hits) : mask_(mask), hits_(hits) {}

  float ReportFixture(b2Fixture* fixture, const b2Vec2&, const b2Vec2&, float) override {
    Collider2D* c = colliderOf(fixture);
    if (!onMask(mask_, c->node().layer())) return -1;
    hits_.push_back(c);
    return 1;
  }

 private:
  std::uint32_t mask_;
  std::vector<Collider2D*>& hits_;
};

class BoxOverlap : public b2QueryCallback {
 public:
  BoxOverlap(const b2PolygonShape& box, const b2Transform& xf, std::uint32_t mask) : box_(box), xf_(xf), mask_(mask) {}

  bool ReportFixture(b2Fixture* fixture) override {
    Collider2D* c = colliderOf(fixture);
    if (onMask(mask_, c->node().layer()) &&
        b2TestOverlap(&box_, 0, fixture->GetShape(), 0, xf_, fixture->GetBody()->GetTransform()))
      found.push_back(c);
    return true;
  }

  std::vector<Collider2D*> found;

 private:
  const b2PolygonShape& box_;
  b2Transform xf_;
  std::uint32_t mask_;
};

}  // namespace

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), world_(b2Vec2(0, 0)) {
  std::fill(std::begin(matrix_), std::end(matrix_), kAllLayers);
  world_.SetContactListener(this);
  world_.SetContactFilter(this);
  // Bodies move by placement, which records no sweep: continuous collision has nothing to do.
  world_.SetContinuousPhysics(false);
}

PhysicsWorld::~PhysicsWorld() {
  world_.SetContactListener(nullptr);
  world_.SetContactFilter(nullptr);
}

Vec2 PhysicsWorld::gravity() const { return {world_.GetGravity().x, world_.GetGravity().y}; }

void PhysicsWorld::setGravity(Vec2 gravity) { world_.SetGravity(b2Vec2(gravity.x, gravity.y)); }

void PhysicsWorld::setLayerCollision(int layerA, int layerB, bool collide) {
  checkLayer(layerA, "setLayerCollision");
  checkLayer(layerB, "setLayerCollision");
  // Asking again for the rule in force changes nothing (a ball sets its layer's on every spawn).
  if (layersCollide(layerA, layerB) == collide) return;
  if (collide) {
    matrix_[layerA] |= 1u << layerB;
    matrix_[layerB] |= 1u << layerA;
  } else {
    matrix_[layerA] &= ~(1u << layerB);
    matrix_[layerB] &= ~(1u << layerA);
  }
  // Pairs already formed are filtered again at the next step.
  for (Collider2D* c : colliders_)
    if (c->fixture_ && (c->layer_ == layerA || c->layer_ == layerB)) c->fixture_->Refilter();
}

bool PhysicsWorld::layersCollide(int layerA, int layerB) const {
  checkLayer(layerA, "layersCollide");
  checkLayer(layerB, "layersCollide");
  return (matrix_[layerA] >> layerB) & 1u;
}

bool PhysicsWorld::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
  // The fixtures carry their collider's layer as their category (see Collider2D).
  return (matrix_[fixtureA->GetFilterData().categoryBits] >> fixtureB->GetFilterData().categoryBits) & 1u;
}

void PhysicsWorld::step(float seconds) {
  if (dispatching_) throw std::logic_error("PhysicsWorld::step called from a contact notification");
  dropEndedTriggers();
  for (Rigidbody2D* body : bodies_) body->syncBeforeStep();
  for (Collider2D* c : colliders_) c->syncBeforeStep();
  world_.Step(seconds, kVelocityIterations, kPositionIterations);
  for (Rigidbody2D* body : bodies_) body->writeBackAfterStep();
}

// Inside the step: the world is locked, so only record.
void PhysicsWorld::BeginContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Ref<Collider2D> a(colliderOf(fa)), b(colliderOf(fb));
  if (fa->IsSensor() || fb->IsSensor()) {
    triggers_.push_back({contact, a, b, false});
    enters_.push_back({std::move(a), std::move(b), true, {0, 0}, {0, 0}});
    return;
  }
  b2WorldManifold manifold;
  contact->GetWorldManifold(&manifold);
  const int count = contact->GetManifold()->pointCount;
  b2Vec2 point(0, 0);
  for (int i = 0; i < count; ++i) point += manifold.points[i];
  if (count > 0) point *= 1.0f / static_cast<float>(count);
  enters_.push_back({std::move(a), std::move(b), false, {point.x, point.y}, {manifold.normal.x, manifold.normal.y}});
}

// Also called outside the step, when a fixture goes away (a collider disabled or destroyed).
void PhysicsWorld::EndContact(b2Contact* contact) {
  if (!contact->GetFixtureA()->IsSensor() && !contact->GetFixtureB()->IsSensor()) return;
  for (TriggerContact& t : triggers_)
    if (t.contact == contact && !t.ended) {
      t.ended = true;
      return;
    }
}

void PhysicsWorld::dropEndedTriggers() {
  std::erase_if(triggers_, [](const TriggerContact& t) { return t.ended; });
}

void PhysicsWorld::collectReceivers(const Node& node, Component::Contact kind) {
  for (const auto& c : node.components())
    if (c->handles(kind)) receivers_.push_back(c.get());
}

template <class Deliver>
void PhysicsWorld::notify(const Ref<Collider2D>& self, const Ref<Collider2D>& other, Component::Contact kind,
                          Deliver deliver) {
  if (!takesPart(self) || !takesPart(other)) return;
  // Taken first: a notification may add or destroy components on the node.
  receivers_.clear();
  collectReceivers(self->node(), kind);
  if (Rigidbody2D* body = self->attachedRigidbody(); body && &body->node() != &self->node())
    collectReceivers(body->node(), kind);
  if (receivers_.empty()) return;
  // Nothing runs between taking the list and the first delivery, so only the later receivers
  // need references that tell whether an earlier one destroyed them.
  laterOnes_.assign(receivers_.begin() + 1, receivers_.end());
  if (Component* first = receivers_.front(); first->isActiveAndEnabled()) deliver(*first, *other);
  for (const Ref<Component>& r : laterOnes_) {
    if (!takesPart(self) || !takesPart(other)) break;
    if (r && r->isActiveAndEnabled()) deliver(*r, *other);
  }
  laterOnes_.clear();
}

void PhysicsWorld::dispatchContacts() {
  if (dispatching_) throw std::logic_error("PhysicsWorld::dispatchContacts called from a contact notification");
  struct Flag {
    bool& on;
    explicit Flag(bool& f) : on(f) { on = true; }
    ~Flag() { on = false; }
  } flag(dispatching_);
  using Contact = Component::Contact;
  const auto enter = [](Component& c, Collider2D& other) { c.onTriggerEnter(other); };
  const auto stay = [](Component& c, Collider2D& other) { c.onTriggerStay(other); };

  // No step runs during the dispatch, so the lists only shrink in meaning (ended marks), never
  // in storage: their entries can be read in place.
  for (size_t i = 0; i < enters_.size(); ++i) {
    const Enter& e = enters_[i];
    if (e.trigger) {
      notify(e.a, e.b, Contact::TriggerEnter, enter);
      notify(e.b, e.a, Contact::TriggerEnter, enter);
    } else {
      notify(e.a, e.b, Contact::CollisionEnter, [&e](Component& c, Collider2D& other) {
        c.onCollisionEnter(Collision2D{&other, e.a.get(), e.point, -e.normal});
      });
      notify(e.b, e.a, Contact::CollisionEnter, [&e](Component& c, Collider2D& other) {
        c.onCollisionEnter(Collision2D{&other, e.b.get(), e.point, e.normal});
      });
    }
  }
  enters_.clear();
  for (size_t i = 0; i < triggers_.size(); ++i) {
    const TriggerContact& t = triggers_[i];
    if (t.ended) continue;
    notify(t.a, t.b, Contact::TriggerStay, stay);
    if (!t.ended) notify(t.b, t.a, Contact::TriggerStay, stay);
  }
  receivers_.clear();
}

std::optional<RaycastHit2D> PhysicsWorld::raycast(Vec2 origin, Vec2 direction, float length,
                                                  std::uint32_t layerMask) const {
  const auto segment = segmentOf(origin, direction, length);
  if (!segment) return std::nullopt;
  RayCollector collector(layerMask, segment->length, nullptr);
  world_.RayCast(&collector, segment->from, segment->to);
  return collector.closest();
}

std::vector<RaycastHit2D> PhysicsWorld::raycastAll(Vec2 origin, Vec2 direction, float length,
                                                   std::uint32_t layerMask) const {
  std::vector<RaycastHit2D> hits;
  raycastAll(origin, direction, length, layerMask, hits);
  return hits;
}

void PhysicsWorld::raycastAll(Vec2 origin, Vec2 direction, float length, std::uint32_t layerMask,
                              std::vector<RaycastHit2D>& hits) const {
  hits.clear();
  const auto segment = segmentOf(origin, direction, length);
  if (!segment) return;
  RayCollector collector(layerMask, segment->length, &hits);
  world_.RayCast(&collector, segment->from, segment->to);
  std::sort(hits.begin(), hits.end(), [](const RaycastHit2D& x, const RaycastHit2D& y) {
    if (x.distance != y.distance) return x.distance < y.distance;
    return x.collider->creationOrder() < y.collider->creationOrder();
  });
}

void PhysicsWorld::raycastColliders(Vec2 origin, Vec2 direction, float length, std::uint32_t layerMask,
                                    std::vector<Collider2D*>& hits) const {
  hits.clear();
  const auto segment = segmentOf(origin, direction, length);
  if (!segment) return;
  ColliderCollector collector(layerMask, hits);
  world_.RayCast(&collector, segment->from, segment->to);
}

std::vector<Ref<Collider2D>> PhysicsWorld::overlapBox(Vec2 center, Vec2 size, float angleDegrees,
                                                      std::uint32_t layerMask) const {
  if (!(size.x > 0 && size.y > 0)) return {};
  b2PolygonShape box;
  box.SetAsBox(size.x * 0.5f, size.y * 0.5f);
  box.m_radius = 0;  // the exact box, without the skin the simulation gives its polygons
  const b2Transform xf(b2Vec2(center.x, center.y), b2Rot(angleDegrees * kDegToRad));
  b2AABB bounds;
  box.ComputeAABB(&bounds, xf, 0);
  BoxOverlap query(box, xf, layerMask);
  world_.QueryAABB(&query, bounds);
  std::sort(query.found.begin(), query.found.end(),
            [](const Collider2D* x, const Collider2D* y) { return x->creationOrder() < y->creationOrder(); });
  return {query.found.begin(), query.found.end()};
}

std::optional<RaycastHit3D> PhysicsWorld::raycast3D(const Ray3& ray, float maxDistance, std::uint32_t layerMask) const {
  const float d = glm::length(ray.direction);
  if (!(d > 0) || !std::isfinite(d) || !(maxDistance >= 0)) return std::nullopt;
  const Ray3 unit{ray.origin, ray.direction / d};
  std::optional<RaycastHit3D> best;
  for (Collider3D* c : colliders3D_) {
    if (!onMask(layerMask, c->node().layer())) continue;
    const auto hit = c->intersect(unit, maxDistance);
    if (!hit || (best && hit->distance >= best->distance)) continue;
    best = RaycastHit3D{unit.origin + unit.direction * hit->distance, hit->normal, hit->distance, Ref<Collider3D>(c)};
  }
  return best;
}

}  // namespace engine
