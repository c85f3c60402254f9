// The physics layer against Box2D alone, on the same arena (10 x 20 world units):
// - one step with 200 balls placed directly (velocities zeroed), 60 trigger gates and 40 static
//   walls and obstacles, contacts collected and handed out (to components / counted);
// - the AI's path tracing: 10 candidate directions x 101 bouncing ray casts on the wall layer.
// Each pair does the same work; the ratio of each pair is printed at the end.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

using engine::Vec2;

constexpr int kBalls = 200;
constexpr float kBallRadius = 0.3f;
constexpr float kStep = 0.02f;
constexpr int kBallLayer = 8, kWallLayer = 9, kGateLayer = 10;
// One iteration of a path benchmark makes 10 x 101 = 1010 ray casts, since a cast that misses
// still uses up its turn.
constexpr int kPaths = 10, kRaysPerPath = 101;
// Longer than the arena's diagonal, so every bounce ray meets a wall and each path makes all its
// casts (the game's rays are shorter and may stop a path early).
constexpr float kRayLength = 25;

struct Box {
  Vec2 center, size;
};

// 4 walls and 36 obstacles; 60 gates on 6 lines.
std::vector<Box> walls() {
  // The inner faces lie at x = ±5 and y = ±10: the side walls are centred on 5.25 and are 0.5
  // thick, so 5.25 - 0.25 = 5. They reach y = ±10.5 and the end walls reach x = ±5.5, so the
  // corners overlap and leave no gap for a ray.
  std::vector<Box> out{{{-5.25f, 0}, {0.5f, 21}}, {{5.25f, 0}, {0.5f, 21}}, {{0, 10.25f}, {11, 0.5f}}, {{0, -10.25f}, {11, 0.5f}}};
  for (float y : {-8.75f, -6.25f, -3.75f, 3.75f, 6.25f, 8.75f})
    for (int i = 0; i < 6; ++i) out.push_back({{-3.75f + 1.5f * i, y}, {0.6f, 0.6f}});
  return out;
}

std::vector<Box> gates() {
  std::vector<Box> out;
  // The gate lines lie between the obstacle rows. Gates are 0.8 wide and 1 apart, from x = -4.5 to
  // 4.5, so neighbours leave a gap of 0.2 and a ball of diameter 0.6 can touch two at once.
  for (float y : {-7.5f, -5.0f, -2.5f, 2.5f, 5.0f, 7.5f})
    for (int i = 0; i < 10; ++i) out.push_back({{-4.5f + i, y}, {0.8f, 0.3f}});
  return out;
}

// The balls' own flight, the same for both sides: straight lines bouncing off the arena edge.
struct Flight {
  std::vector<Vec2> position, velocity;
  // Nothing here is random, so each new Flight starts the same: the arenas place their balls from
  // one and the step benchmarks advance another from the same poses. Starts wrap within x -4.5 to
  // 4.5 and y -9.5 to 9.5; ball 25 has 25 * 0.37 = 9.25, which wraps to 0.25 and gives x = -4.25.
  Flight() {
    for (int i = 0; i < kBalls; ++i) {
      const float a = 0.7f + i * 2.39996f;  // golden-angle spread of directions
      position.push_back({-4.5f + std::fmod(i * 0.37f, 9.0f), -9.5f + std::fmod(i * 0.91f, 19.0f)});
      velocity.push_back({8 * std::cos(a), 8 * std::sin(a)});
    }
  }
  void advance() {
    for (int i = 0; i < kBalls; ++i) {
      Vec2& p = position[i];
      Vec2& v = velocity[i];
      p += v * kStep;
      // The limits are the walls' inner faces less the ball's radius: 5 - 0.3 and 10 - 0.3. A ball
      // moves at most 8 * 0.02 = 0.16 a step and may overshoot by that much; the turned velocity
      // brings it back on the next step. Obstacles are not tested, so balls fly through them and
      // make contacts there.
      if (std::abs(p.x) > 4.7f) v.x = -v.x;
      if (std::abs(p.y) > 9.7f) v.y = -v.y;
    }
  }
};

// Mirrors d about a surface whose normal n must have length 1. For d = (0.6, 0.8) and n = (0, -1)
// the dot product is -0.8, which gives (0.6, -0.8); the length of d is kept.
Vec2 reflect(Vec2 d, Vec2 n) { return d - 2 * glm::dot(d, n) * n; }

// Fans the paths evenly from 30 to 150 degrees, both ends included: path 0 gives 30, path 1 about
// 43.3 and path 9 gives 150.
Vec2 pathDirection(int path) {
  const float a = (30 + 120.0f * path / (kPaths - 1)) * engine::kDegToRad;
  return {std::cos(a), std::sin(a)};
}

// ---- Through the engine ---------------------------------------------------------------------

class Counter : public engine::Component {
 public:
  // Shared by the arena's walls, gates and balls, and not owned. It points into the EngineArena,
  // which therefore must not be copied or moved.
  long* count;
  explicit Counter(long* c) : count(c) {}
  void onCollisionEnter(const engine::Collision2D&) override { ++*count; }
  void onTriggerEnter(engine::Collider2D&) override { ++*count; }
  void onTriggerStay(engine::Collider2D&) override { ++*count; }
};

struct EngineArena {
  engine::Scene scene;
  std::vector<engine::Rigidbody2D*> balls;
  long notifications = 0;

  EngineArena() {
    // Balls ignore each other here just as the ball's mask leaves out kBallBit in Box2dArena;
    // changing one side alone would make the pair's work unequal.
    scene.system<engine::PhysicsWorld>().setLayerCollision(kBallLayer, kBallLayer, false);
    engine::Node* level = scene.createNode("Level");
    for (const Box& b : walls()) {
      engine::Node* n = scene.createNode("Wall", level);
      n->setTag("Wall");
      n->setLayer(kWallLayer);
      n->setPosition({b.center, 0});
      n->addComponent<engine::BoxCollider2D>()->setSize(b.size);
      n->addComponent<Counter>(&notifications);
    }
    for (const Box& b : gates()) {
      engine::Node* n = scene.createNode("Gate", level);
      n->setLayer(kGateLayer);
      n->setPosition({b.center, 0});
      auto* box = n->addComponent<engine::BoxCollider2D>();
      box->setSize(b.size);
      box->setTrigger(true);
      n->addComponent<Counter>(&notifications);
    }
    engine::Node* container = scene.createNode("Balls");
    Flight flight;
    for (int i = 0; i < kBalls; ++i) {
      engine::Node* n = scene.createNode("Ball", container);
      n->setTag("Ball");
      n->setLayer(kBallLayer);
      n->setPosition({flight.position[i], 0});
      balls.push_back(n->addComponent<engine::Rigidbody2D>());
      n->addComponent<engine::CircleCollider2D>()->setRadius(kBallRadius);
      n->addComponent<Counter>(&notifications);
    }
  }
};

void BM_Step_Engine(benchmark::State& state) {
  EngineArena arena;
  Flight flight;
  engine::PhysicsWorld& physics = arena.scene.system<engine::PhysicsWorld>();
  for (auto _ : state) {
    flight.advance();
    for (int i = 0; i < kBalls; ++i) {
      engine::Rigidbody2D* body = arena.balls[i];
      // Clears whatever speed the last step's contacts gave the ball, so that its pose comes from
      // the flight and not from the solver.
      body->setVelocity({0, 0});
      body->setAngularVelocity(0);
      body->setPosition(flight.position[i]);
    }
    // The step gathers the contacts and the dispatch then calls the Counters; both are timed, as
    // the counting is in the Box2D version.
    physics.step(kStep);
    physics.dispatchContacts();
  }
  state.counters["notifications/step"] = static_cast<double>(arena.notifications) / state.iterations();
}

void BM_Paths_Engine(benchmark::State& state) {
  EngineArena arena;
  engine::PhysicsWorld& physics = arena.scene.system<engine::PhysicsWorld>();
  // One step before the timing keeps the first-step work for newly made bodies out of the ray
  // casts. The Box2D version does the same.
  physics.step(kStep);
  long hits = 0;
  for (auto _ : state) {
    for (int p = 0; p < kPaths; ++p) {
      Vec2 at{0, -9}, heading = pathDirection(p);
      for (int r = 0; r < kRaysPerPath; ++r) {
        // Starts 0.1 ahead along the heading. The mask is the single bit of the wall layer, so
        // gates and balls do not stop the ray.
        const auto hit = physics.raycast(at + heading * 0.1f, heading, kRayLength, 1u << kWallLayer);
        if (!hit) {  // started inside an obstacle: trace again from the spawn point
          at = {0, -9};
          heading = pathDirection(p);
          continue;
        }
        ++hits;
        // Backs off the surface before turning, so the next ray does not start on the wall it just
        // hit. After a hit at y = 10 with normal (0, -1), at.y is 9.9, and a 45 degree heading
        // moves the next start to about 9.83.
        at = hit->point + hit->normal * 0.1f;
        heading = reflect(heading, hit->normal);
      }
    }
  }
  state.counters["hits/iteration"] = static_cast<double>(hits) / state.iterations();
}

// ---- Box2D alone ----------------------------------------------------------------------------

constexpr uint16 kBallBit = 1, kWallBit = 2, kGateBit = 4;

// Gathers the contacts that began during a step. The benchmark reads just their number and then
// clears the list; the pointers are not to be followed later, since Box2D destroys contacts
// itself.
struct Recorder : b2ContactListener {
  std::vector<b2Contact*> begun;
  void BeginContact(b2Contact* c) override { begun.push_back(c); }
};

struct Box2dArena {
  b2World world{b2Vec2(0, 0)};
  std::vector<b2Body*> balls;
  Recorder recorder;

  b2Body* staticBox(const Box& b, uint16 category, bool sensor) {
    b2BodyDef def;
    def.position.Set(b.center.x, b.center.y);
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape shape;
    // SetAsBox takes half sizes, while Box holds full ones: a 0.5 x 21 wall becomes 0.25 and 10.5.
    shape.SetAsBox(b.size.x / 2, b.size.y / 2);
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.isSensor = sensor;
    fd.friction = 0;
    fd.filter.categoryBits = category;
    // Box2D lets two fixtures meet when each one's mask accepts the other's category, so this and
    // the ball's mask below must agree.
    fd.filter.maskBits = kBallBit;
    body->CreateFixture(&fd);
    return body;
  }

  Box2dArena() {
    // Without this Box2D would add time-of-impact work for moving bodies against static ones.
    world.SetContinuousPhysics(false);
    world.SetContactListener(&recorder);
    for (const Box& b : walls()) staticBox(b, kWallBit, false);
    for (const Box& b : gates()) staticBox(b, kGateBit, true);
    Flight flight;
    for (int i = 0; i < kBalls; ++i) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      // Balls whose velocities are zeroed each step would otherwise fall asleep, and Box2D stops
      // updating contacts between sleeping and static bodies.
      def.allowSleep = false;
      def.position.Set(flight.position[i].x, flight.position[i].y);
      b2Body* body = world.CreateBody(&def);
      b2CircleShape shape;
      shape.m_radius = kBallRadius;
      b2FixtureDef fd;
      fd.shape = &shape;
      fd.density = 1;
      fd.friction = 0;
      fd.filter.categoryBits = kBallBit;
      fd.filter.maskBits = kWallBit | kGateBit;
      body->CreateFixture(&fd);
      balls.push_back(body);
    }
  }
};

void BM_Step_Box2dAlone(benchmark::State& state) {
  Box2dArena arena;
  Flight flight;
  long notifications = 0;
  for (auto _ : state) {
    flight.advance();
    for (int i = 0; i < kBalls; ++i) {
      b2Body* body = arena.balls[i];
      body->SetLinearVelocity(b2Vec2(0, 0));
      body->SetAngularVelocity(0);
      body->SetTransform(b2Vec2(flight.position[i].x, flight.position[i].y), body->GetAngle());
    }
    arena.world.Step(kStep, 8, 3);
    // Enters on both sides, then stays for every touching sensor pair on both sides.
    notifications += 2 * static_cast<long>(arena.recorder.begun.size());
    arena.recorder.begun.clear();
    // The list also holds pairs whose bounding boxes merely overlap, hence the touching test. A
    // gate pair counts 4 in its first step, 2 for the enter and 2 for the stay, then 2 a step; a
    // wall pair counts 2 once.
    for (b2Contact* c = arena.world.GetContactList(); c; c = c->GetNext())
      if (c->IsTouching() && (c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor())) notifications += 2;
  }
  state.counters["notifications/step"] = static_cast<double>(notifications) / state.iterations();
}

struct Closest : b2RayCastCallback {
  uint16 mask;
  bool hit = false;
  b2Vec2 point, normal;
  explicit Closest(uint16 m) : mask(m) {}
  // Box2D reports fixtures in no set order. Returning -1 skips one; returning the fraction cuts
  // the ray there, so after a hit at 0.4 just nearer ones can follow and the last one stored is
  // the closest.
  float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
    if (!(f->GetFilterData().categoryBits & mask)) return -1;
    hit = true;
    point = p;
    normal = n;
    return fraction;
  }
};

void BM_Paths_Box2dAlone(benchmark::State& state) {
  Box2dArena arena;
  arena.world.Step(kStep, 8, 3);
  long hits = 0;
  for (auto _ : state) {
    for (int p = 0; p < kPaths; ++p) {
      Vec2 at{0, -9}, heading = pathDirection(p);
      for (int r = 0; r < kRaysPerPath; ++r) {
        const Vec2 from = at + heading * 0.1f, to = from + heading * kRayLength;
        // Made anew for each cast, because hit is never reset and point and normal mean nothing
        // until it is true.
        Closest closest(kWallBit);
        arena.world.RayCast(&closest, b2Vec2(from.x, from.y), b2Vec2(to.x, to.y));
        if (!closest.hit) {
          at = {0, -9};
          heading = pathDirection(p);
          continue;
        }
        ++hits;
        const Vec2 n(closest.normal.x, closest.normal.y);
        at = Vec2(closest.point.x, closest.point.y) + n * 0.1f;
        heading = reflect(heading, n);
      }
    }
  }
  state.counters["hits/iteration"] = static_cast<double>(hits) / state.iterations();
}

BENCHMARK(BM_Step_Engine);
BENCHMARK(BM_Step_Box2dAlone);
BENCHMARK(BM_Paths_Engine);
BENCHMARK(BM_Paths_Box2dAlone);

// Prints as usual, then the engine / Box2D-alone ratio of each pair.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Keeps the CPU time per iteration under the benchmark's name and leaves out aggregate rows.
  // With repetitions, the last one replaces those before it.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration) times_[r.benchmark_name()] = r.GetAdjustedCPUTime();
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const char* work : {"Step", "Paths"}) {
      const std::string engine = std::string("BM_") + work + "_Engine";
      const std::string alone = std::string("BM_") + work + "_Box2dAlone";
      // A name filter on the command line may leave out half of a pair; then no ratio is printed.
      // Testing first also stops [] from adding a zero time to divide by.
      if (times_.count(engine) && times_.count(alone))
        std::printf("%-6s engine / Box2D alone = %.2fx\n", work, times_[engine] / times_[alone]);
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

// Written out, not left to BENCHMARK_MAIN, so that the ratio reporter can be passed in. Initialize
// must come first: it takes out the flags it knows, and whatever remains ends the run with 1.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
