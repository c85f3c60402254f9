// Contacts of the 2D physics: collected during the step, dispatched after it.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/PhysicsBuilders.h"

using namespace physics_test;
using engine::Node;
using engine::Scene;

namespace {

// Frame length, kept apart from the fixed physics step that each test sets for itself. With a step
// of 1/60 a frame brings one step; with 0.02 there are fewer steps than frames, so 12 frames are
// 0.2 s and 10 steps.
constexpr float kFrame = 1.0f / 60;

void runFrames(Scene& scene, int frames) {
  for (int i = 0; i < frames; ++i) scene.runFrame(kFrame);
}

}  // namespace

// The wall spans x 1.5..2.5. Each ball flies right, placed directly every step, and stops at
// its first collision, as a bounce would turn it away.
struct WallCase {
  const char* name;
  float startX;  // ball centre at the start
  float speed;   // world units per second
};

class PhysicsWallTest : public testing::TestWithParam<WallCase> {};

TEST_P(PhysicsWallTest, PlacedBallGetsOneCollisionStartAndStaysOnItsSide) {
  const WallCase& c = GetParam();
  Scene scene;
  scene.time().setFixedDeltaTime(1.0f / 60);
  auto log = std::make_shared<std::vector<Event>>();
  Node* wall = makeBox(scene, "Wall", {2, 0}, {1, 4});
  wall->setTag("Wall");
  wall->addComponent<Recorder>(log);
  Node* ball = makeBall(scene, "Ball", {c.startX, 0});
  ball->addComponent<Recorder>(log);
  ball->addComponent<Mover>()->velocity = {c.speed, 0};

  // One second, 60 steps. The slow ball needs about 14 of them to arrive; the rest give the solver
  // time to push it out and would show a repeated start.
  runFrames(scene, 60);

  EXPECT_EQ(count(log, "Ball", "collision", "Wall"), 1);
  EXPECT_EQ(count(log, "Wall", "collision", "Ball"), 1);
  EXPECT_EQ(log->size(), 2u);
  const Event& hit = log->front().receiver == "Ball" ? (*log)[0] : (*log)[1];
  EXPECT_NEAR(hit.normal.x, -1, 1e-4);  // from the wall toward the ball
  EXPECT_NEAR(hit.normal.y, 0, 1e-4);
  EXPECT_NEAR(hit.point.x, 1.5, 0.2);
  // Pushed back out of the near face (to within the contact slop), never through the wall; the
  // node follows its body.
  const float x = ball->position().x;
  EXPECT_NEAR(x, 1.5f - 0.3f, 0.01f);
  EXPECT_FLOAT_EQ(x, ball->getComponent<engine::Rigidbody2D>()->position().x);
}

// With a ball of radius 0.3 the gap from x 0.5 to the wall is 1.5 - 0.8 = 0.7. FliesIn covers 3 /
// 60 = 0.05 a step; FastStep covers 0.2, so its fourth step lands 0.1 deep. The last two do not
// fly: at 1.35 the ball overlaps by 0.15, and at 1.6 its centre is already past the face, yet the
// way out must still be to the left, 0.4 against 1.2 to the right.
INSTANTIATE_TEST_SUITE_P(Cases, PhysicsWallTest,
                         testing::Values(WallCase{"FliesIn", 0.5f, 3}, WallCase{"FastStep", 0.5f, 12},
                                         WallCase{"PlacedOverlapping", 1.35f, 0},
                                         WallCase{"PlacedCentreInside", 1.6f, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsContacts, TriggerEntersOnceAndStaysEveryStepWhileOverlapping) {
  Scene scene;
  scene.time().setFixedDeltaTime(0.02f);
  auto log = std::make_shared<std::vector<Event>>();
  Node* gate = makeBox(scene, "Gate", {0, 0}, {2, 0.5f}, true);
  gate->addComponent<Recorder>(log);
  Node* ball = makeBall(scene, "Ball", {0, 0});
  ball->addComponent<Recorder>(log);
  auto* mover = ball->addComponent<Mover>();
  // A static box inside the trigger: no dynamic body, so no contact.
  makeBox(scene, "Post", {0.8f, 0}, {0.1f, 0.1f});

  runFrames(scene, 30);  // 0.5 s: 25 steps at 0.02
  const int inside = mover->steps;
  ASSERT_EQ(inside, 25);
  EXPECT_EQ(count(log, "Ball", "enter", "Gate"), 1);
  EXPECT_EQ(count(log, "Gate", "enter", "Ball"), 1);
  EXPECT_EQ(count(log, "Ball", "stay", "Gate"), inside);
  EXPECT_EQ(count(log, "Gate", "stay", "Ball"), inside);
  // 2 enters and 50 stays make 52. The gate has a recorder, so a record about Post would push the
  // total over this and fail here.
  EXPECT_EQ(log->size(), 2u + 2u * inside);

  // Out of the area: no more stays; back in: a new enter.
  ball->getComponent<engine::Rigidbody2D>()->setPosition({0, 5});
  runFrames(scene, 6);
  EXPECT_EQ(count(log, "Ball", "stay", "Gate"), inside);
  // Switched off first, so that the node's move on the next line is the only placement at work.
  mover->setEnabled(false);
  ball->setPosition({0, 0.1f, 0});  // moved by code, not through the body: the body follows
  runFrames(scene, 3);
  EXPECT_EQ(count(log, "Ball", "enter", "Gate"), 2);
  EXPECT_EQ(count(log, "Ball", "enter", "Post") + count(log, "Post", "enter", "Ball"), 0);
}

// Hears trigger stays only: the other kinds reach Component's defaults.
struct StayCounter : engine::Component {
  int stays = 0;
  void onTriggerStay(engine::Collider2D&) override { ++stays; }
};

TEST(PhysicsContacts, EachKindReachesItsHandlersButNotOneDestroyedByAnEarlierOne) {
  Scene scene;
  scene.time().setFixedDeltaTime(0.02f);
  auto log = std::make_shared<std::vector<Event>>();
  makeBox(scene, "Gate", {0, 0}, {2, 0.5f}, true);
  makeBox(scene, "Wall", {0, -3}, {2, 0.5f});
  Node* ball = makeBall(scene, "Ball", {0, 0});
  auto* counter = ball->addComponent<StayCounter>();
  // The order of the components matters: this recorder is added before the second one, hears the
  // enter first and removes the other before its turn comes. An enter count of 1 below shows that
  // the dispatch noticed the removal.
  auto* first = ball->addComponent<Recorder>(log);
  ball->addComponent<Recorder>(log);  // the second recorder on the ball
  auto* mover = ball->addComponent<Mover>();
  mover->velocity = {0.1f, 0};
  // The first recorder takes the second away, at once, on hearing the gate's enter.
  first->react = [](Recorder& self, const Event& e) {
    if (e.kind != "enter") return;
    // Returns straight after the destroy: that takes a component out of the list this loop is
    // walking, so going on could use an iterator that no longer holds.
    for (const auto& c : self.node().components())
      if (auto* r = dynamic_cast<Recorder*>(c.get()); r && r != &self) return self.scene().destroyImmediate(*r);
  };

  runFrames(scene, 12);  // 10 steps
  ASSERT_EQ(mover->steps, 10);
  EXPECT_EQ(count(log, "Ball", "enter", "Gate"), 1);  // the first only
  EXPECT_EQ(count(log, "Ball", "stay", "Gate"), 10);  // the first only, every step
  EXPECT_EQ(counter->stays, 10);

  // A collision reaches the recorder left and the mover, which stops the ball.
  ball->getComponent<engine::Rigidbody2D>()->setPosition({0, -2.6f});
  // At y -2.6 the ball's lowest point is -2.9, already 0.15 inside the wall, whose top is at
  // -2.75, so the next step must report the collision.
  mover->velocity = {0, -1};
  runFrames(scene, 2);
  EXPECT_EQ(count(log, "Ball", "collision", "Wall"), 1);
  EXPECT_EQ(mover->velocity, Vec2(0, 0));
  EXPECT_EQ(counter->stays, 10);
}

// Enabling and disabling a trigger through its component or its node.
class PhysicsDisableTest : public testing::TestWithParam<bool> {};

TEST_P(PhysicsDisableTest, DisabledTriggerIsNeitherNotifiedNorFoundUntilEnabledAgain) {
  const bool throughNode = GetParam();
  Scene scene;
  scene.time().setFixedDeltaTime(1.0f / 60);
  auto log = std::make_shared<std::vector<Event>>();
  Node* gate = makeBox(scene, "Gate", {0, 0}, {2, 0.5f}, true);
  gate->addComponent<Recorder>(log);
  auto* trigger = gate->getComponent<engine::BoxCollider2D>();
  Node* ball = makeBall(scene, "Ball", {0, 0});
  ball->addComponent<Recorder>(log);
  ball->addComponent<Mover>();
  // Both ways of switching go through the same checks: true uses the node's active flag, false the
  // collider's own enabled flag.
  auto setOn = [&](bool on) { throughNode ? gate->setActive(on) : trigger->setEnabled(on); };
  // The mask keeps to layer 0. The strip crosses both the gate and the ball, so 2 means both are
  // in the world and 1 that the gate is gone from it.
  auto found = [&] { return scene.system<engine::PhysicsWorld>().overlapBox({0, 0}, {10, 0.1f}, 0, 1u << 0).size(); };

  runFrames(scene, 2);
  ASSERT_EQ(count(log, "Ball", "enter", "Gate"), 1);
  EXPECT_EQ(found(), 2u);  // the gate and the ball

  setOn(false);
  log->clear();
  runFrames(scene, 5);
  EXPECT_TRUE(log->empty());
  EXPECT_EQ(found(), 1u);
  // x 0.8 lies within the gate's half width of 1 but beside the ball, which ends at 0.3, so only
  // the gate could be hit here.
  EXPECT_FALSE(scene.system<engine::PhysicsWorld>().raycast({0.8f, -5}, {0, 1}, 10).has_value());

  setOn(true);
  // Read before a frame has run: enabling puts the collider back into queries at once, while its
  // notifications wait for the next step.
  EXPECT_EQ(found(), 2u);
  runFrames(scene, 2);
  EXPECT_EQ(count(log, "Ball", "enter", "Gate"), 1);
  EXPECT_EQ(count(log, "Gate", "stay", "Ball"), 2);
}

INSTANTIATE_TEST_SUITE_P(Ways, PhysicsDisableTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "NodeActive" : "ComponentEnabled"; });

// The collision matrix: balls (layer 8) never touch balls; walls are on layer 9.
struct MatrixCase {
  const char* name;
  int otherLayer;
  bool otherIsBall;
  bool collide;
};

class PhysicsMatrixTest : public testing::TestWithParam<MatrixCase> {};

TEST_P(PhysicsMatrixTest, LayersThatDoNotCollideGetNoNotification) {
  const MatrixCase& c = GetParam();
  Scene scene;
  scene.time().setFixedDeltaTime(1.0f / 60);
  scene.system<engine::PhysicsWorld>().setLayerCollision(8, 8, false);
  scene.system<engine::PhysicsWorld>().setLayerCollision(8, 10, false);
  auto log = std::make_shared<std::vector<Event>>();
  Node* ball = makeBall(scene, "Ball", {0, 0}, 0.3f, 8);
  ball->addComponent<Recorder>(log);
  ball->addComponent<Mover>();
  // Either shape overlaps the ball from the start, so a missing collision can only come from the
  // matrix: ball centres are 0.4 apart with radii adding to 0.6, and the box has its left edge at
  // 0.25 while the ball reaches 0.3.
  Node* other = c.otherIsBall ? makeBall(scene, "Other", {0.4f, 0}, 0.3f, c.otherLayer)
                              : makeBox(scene, "Other", {0.5f, 0}, {0.5f, 2}, false, c.otherLayer);
  if (c.otherIsBall) other->addComponent<Mover>();

  runFrames(scene, 3);
  EXPECT_EQ(count(log, "Ball", "collision", "Other"), c.collide ? 1 : 0);
  EXPECT_EQ(scene.system<engine::PhysicsWorld>().layersCollide(8, c.otherLayer), c.collide);
}

// BallWithBallElsewhere shows that the rule goes by layer and not by shape: balls on 8 and 9
// collide though two on 8 do not.
INSTANTIATE_TEST_SUITE_P(Cases, PhysicsMatrixTest,
                         testing::Values(MatrixCase{"BallWithBall", 8, true, false},
                                         MatrixCase{"BallWithWall", 9, false, true},
                                         MatrixCase{"BallWithMaskedWall", 10, false, false},
                                         MatrixCase{"BallWithBallElsewhere", 9, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsContacts, MatrixChangeAppliesToPairsAlreadyTouching) {
  Scene scene;
  scene.time().setFixedDeltaTime(1.0f / 60);
  auto log = std::make_shared<std::vector<Event>>();
  makeBox(scene, "Gate", {0, 0}, {2, 2}, true, 10);
  Node* ball = makeBall(scene, "Ball", {0, 0}, 0.3f, 8);
  ball->addComponent<Recorder>(log);
  ball->addComponent<Mover>();
  runFrames(scene, 2);
  ASSERT_EQ(count(log, "Ball", "stay", "Gate"), 2);

  scene.system<engine::PhysicsWorld>().setLayerCollision(8, 10, false);
  runFrames(scene, 2);
  EXPECT_EQ(count(log, "Ball", "stay", "Gate"), 2);
  // The layers are given the other way round: the rule has no direction, so (10, 8) lifts what (8,
  // 10) set.
  scene.system<engine::PhysicsWorld>().setLayerCollision(10, 8, true);
  runFrames(scene, 2);
  EXPECT_EQ(count(log, "Ball", "enter", "Gate"), 2);

  // Layers run from 0 to 31, one for each bit of a query mask, so 32 is the first one refused.
  EXPECT_THROW(scene.system<engine::PhysicsWorld>().setLayerCollision(32, 0, false), std::out_of_range);
  // setLayer itself accepts 40; the error comes up when the next frame runs.
  ball->setLayer(40);
  EXPECT_THROW(scene.runFrame(kFrame), std::out_of_range);
}

// Destruction inside notifications. The ball overlaps a wall and two triggers at once; whoever
// reacts destroys a node on its first notification.
struct DestroyCase {
  const char* name;
  const char* reactor;  // node whose recorder reacts
  const char* victim;   // node it destroys
  // true uses destroyImmediate, inside the notification; false uses destroy, which has taken
  // effect by the end of the frame.
  bool immediate;
};

class PhysicsDestroyTest : public testing::TestWithParam<DestroyCase> {};

TEST_P(PhysicsDestroyTest, DestroyingInsideANotificationIsSafe) {
  const DestroyCase& c = GetParam();
  Scene scene;
  scene.time().setFixedDeltaTime(1.0f / 60);
  auto log = std::make_shared<std::vector<Event>>();
  std::map<std::string, Node*> nodes;
  // The wall's left edge is at 0.25 and Ball reaches 0.3; both gates span x -1..1 around both
  // balls; the balls are 0.5 apart with radii adding to 0.6. So one step yields several
  // notifications, and some can still be waiting when the first reaction destroys something.
  nodes["Wall"] = makeBox(scene, "Wall", {0.5f, 0}, {0.5f, 2});
  nodes["GateA"] = makeBox(scene, "GateA", {0, 0}, {2, 0.5f}, true);
  nodes["GateB"] = makeBox(scene, "GateB", {0, 0.1f}, {2, 0.5f}, true);
  nodes["Ball"] = makeBall(scene, "Ball", {0, 0});
  nodes["Ball"]->addComponent<Mover>();
  nodes["Other"] = makeBall(scene, "Other", {-0.5f, 0});  // a second ball in both gates
  nodes["Other"]->addComponent<Mover>();
  for (auto& [name, node] : nodes) node->addComponent<Recorder>(log);

  engine::Ref<Node> victim(nodes[c.victim]);
  int reactions = 0;
  nodes[c.reactor]->getComponent<Recorder>()->react = [&](Recorder& self, const Event&) {
    if (reactions++ > 0 || !victim) return;
    if (c.immediate)
      self.scene().destroyImmediate(*victim);
    else
      self.scene().destroy(*victim);
  };

  scene.runFrame(kFrame);  // one step
  ASSERT_GE(reactions, 1);
  EXPECT_FALSE(victim);
  // Once destroyed at once, the victim hears nothing more and nobody hears of it.
  size_t afterFirst = 0;
  while (afterFirst < log->size() && !((*log)[afterFirst].receiver == c.reactor)) ++afterFirst;
  // Begins one past the reactor's first record, which may itself name the victim. The immediate
  // flag sits in the loop condition because after a delayed destroy the victim may still be heard
  // of during the same dispatch.
  for (size_t i = afterFirst + 1; i < log->size() && c.immediate; ++i) {
    EXPECT_NE((*log)[i].receiver, c.victim) << i;
    EXPECT_NE((*log)[i].other, c.victim) << i;
  }
  // The world goes on without it.
  log->clear();
  runFrames(scene, 3);
  for (const Event& e : *log) {
    EXPECT_NE(e.receiver, c.victim);
    EXPECT_NE(e.other, c.victim);
  }
  // Each of the five nodes has one collider, so 4 must remain. The victim's entry in the map now
  // points to a destroyed node; here the map serves for its size only.
  EXPECT_EQ(scene.system<engine::PhysicsWorld>().overlapBox({0, 0}, {4, 4}).size(), nodes.size() - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsDestroyTest,
    testing::Values(DestroyCase{"BallDestroysItself", "Ball", "Ball", false},
                    DestroyCase{"BallDestroysItselfAtOnce", "Ball", "Ball", true},
                    DestroyCase{"GateDestroysBall", "GateA", "Ball", false},
                    DestroyCase{"GateDestroysBallAtOnce", "GateA", "Ball", true},
                    DestroyCase{"GateDestroysItself", "GateB", "GateB", false},
                    DestroyCase{"GateDestroysItselfAtOnce", "GateB", "GateB", true},
                    DestroyCase{"BallDestroysGateAtOnce", "Other", "GateA", true},
                    DestroyCase{"WallDestroysBallAtOnce", "Wall", "Ball", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsContacts, CollidersBelowARigidbodyRideOnItAndReportToBothNodes) {
  Scene scene;
  scene.time().setFixedDeltaTime(1.0f / 60);
  auto log = std::make_shared<std::vector<Event>>();
  Node* gate = makeBox(scene, "Gate", {3, 0}, {0.5f, 0.5f}, true);
  Node* carrier = scene.createNode("Carrier");
  carrier->addComponent<engine::Rigidbody2D>();
  carrier->addComponent<Recorder>(log);
  Node* arm = scene.createNode("Arm", carrier);
  arm->setLocalPosition({1, 0, 0});
  arm->addComponent<engine::CircleCollider2D>()->setRadius(0.2f);
  arm->addComponent<Recorder>(log);
  (void)gate;

  EXPECT_EQ(arm->getComponent<engine::CircleCollider2D>()->attachedRigidbody(),
            carrier->getComponent<engine::Rigidbody2D>());
  carrier->getComponent<engine::Rigidbody2D>()->setPosition({2, 0});  // the arm reaches x = 3
  runFrames(scene, 1);
  EXPECT_EQ(count(log, "Arm", "enter", "Gate"), 1);
  // One overlap is told to two nodes: the one that holds the collider and the one that holds the
  // body it rides on.
  EXPECT_EQ(count(log, "Carrier", "enter", "Gate"), 1);

  // Without its rigid body the arm is static, where its node is.
  carrier->getComponent<engine::Rigidbody2D>()->setEnabled(false);
  EXPECT_EQ(arm->getComponent<engine::CircleCollider2D>()->attachedRigidbody(), nullptr);
  // No frame has run since the body was disabled: the gate and the arm, now standing at its node's
  // place 2 + 1 = 3, are both found at once.
  ASSERT_EQ(scene.system<engine::PhysicsWorld>().overlapBox({3, 0}, {0.1f, 0.1f}).size(), 2u);
}

TEST(PhysicsBodies, PlacedBodyKeepsTheNodeTurnSetByCodeUnderATransformedParent) {
  Scene scene;
  scene.time().setFixedDeltaTime(1.0f / 60);
  Node* container = scene.createNode("Balls");
  container->setPosition({1, 2, 3});
  container->setEulerAngles({0, 0, 30});
  container->setLocalScale({2, 2, 2});
  Node* ball = makeBall(scene, "Ball", {0, 0});
  ball->setParent(container);
  auto* body = ball->getComponent<engine::Rigidbody2D>();
  for (int i = 1; i <= 10; ++i) {
    body->setVelocity({0, 0});
    body->setPosition({0.1f * i, -1});
    // The place goes to the body and the turn to the node in the same round, so the step has to
    // merge both without one undoing the other. The last round sets x to 0.1 * 10 = 1 and the turn
    // to 9 * 10 = 90 degrees.
    ball->setRotation(engine::angleAxis(9.0f * i, {0, 0, 1}));
    scene.runFrame(kFrame);
  }
  EXPECT_NEAR(ball->position().x, 1.0f, 1e-5);
  EXPECT_NEAR(ball->position().y, -1.0f, 1e-5);
  EXPECT_NEAR(ball->position().z, 0.0f, 1e-5);  // the z it had
  EXPECT_NEAR(ball->eulerAngles().z, 90.0f, 1e-3);
  EXPECT_NEAR(body->rotation(), 90.0f, 1e-3);
  EXPECT_EQ(body->position(), Vec2(1.0f, -1.0f));
}

TEST(PhysicsBodies, KinematicBodyMovedByVelocityCarriesItsNode) {
  Scene scene;
  scene.time().setFixedDeltaTime(0.02f);
  Node* node = makeBall(scene, "Platform", {0, 0});
  auto* body = node->getComponent<engine::Rigidbody2D>();
  body->setBodyType(engine::Rigidbody2D::BodyType::Kinematic);
  // Nothing places the body here: 50 steps of 0.02 s carry it by 1 unit in x and 0.5 in y and turn
  // it by 90 degrees.
  body->setVelocity({1, 0.5f});
  body->setAngularVelocity(90);
  for (int i = 0; i < 50; ++i) scene.runFrame(0.02f);  // one second
  EXPECT_NEAR(node->position().x, 1.0f, 1e-4);
  EXPECT_NEAR(node->position().y, 0.5f, 1e-4);
  EXPECT_NEAR(node->eulerAngles().z, 90.0f, 1e-2);
  EXPECT_NEAR(body->angularVelocity(), 90.0f, 1e-3);
}
