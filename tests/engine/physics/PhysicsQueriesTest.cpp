// Queries of the 2D physics (ray casts, box overlap) and the 3D ray cast for tap aiming.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/BoxCollider3D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PlaneCollider3D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/PhysicsBuilders.h"

using namespace physics_test;
using engine::Node;
using engine::PhysicsWorld;
using engine::Scene;

namespace {

// Each component of a unit vector at 45 degrees, about 0.7071.
const float kDiag = std::sqrt(0.5f);

// Keeps the order of the result, which the overlap checks compare. Each Ref is followed here, so
// its collider must still be alive.
std::vector<std::string> names(const std::vector<engine::Ref<engine::Collider2D>>& found) {
  std::vector<std::string> out;
  for (const auto& c : found) out.push_back(c->node().name());
  return out;
}

}  // namespace

// A box 2 x 2 at the origin, the same box turned 45 degrees at (0, 6), a circle of radius 1
// at (5, 0).
struct RayCase {
  const char* name;
  // The direction need not be of length 1; the ray's length and the hit distance are in world
  // units either way.
  Vec2 origin, direction;
  float length;
  const char* hit;  // nullptr: no hit
  Vec2 point, normal;
  float distance;
};

class PhysicsRayTest : public testing::TestWithParam<RayCase> {};

TEST_P(PhysicsRayTest, ClosestHitHasSurfacePointNormalAndDistance) {
  const RayCase& c = GetParam();
  Scene scene;
  makeBox(scene, "Box", {0, 0}, {2, 2});
  // Turned by 45 degrees, the box has its corners sqrt(2) = 1.414 from its centre, so its top is
  // at y 7.414 and its sides face the diagonals.
  makeBox(scene, "Turned", {0, 6}, {2, 2}, false, 0, 45);
  Node* circle = scene.createNode("Circle");
  circle->setPosition({5, 0, 0});
  circle->addComponent<engine::CircleCollider2D>()->setRadius(1);

  const auto hit = scene.system<engine::PhysicsWorld>().raycast(c.origin, c.direction, c.length);
  if (!c.hit) {
    EXPECT_FALSE(hit.has_value());
    return;
  }
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->node().name(), c.hit);
  EXPECT_NEAR(hit->point.x, c.point.x, 1e-4);
  EXPECT_NEAR(hit->point.y, c.point.y, 1e-4);
  EXPECT_NEAR(hit->normal.x, c.normal.x, 1e-4);
  EXPECT_NEAR(hit->normal.y, c.normal.y, 1e-4);
  EXPECT_NEAR(hit->distance, c.distance, 1e-4);
}

// TurnedBoxFromAbove: at x 0.5 the surface is 0.5 below the top corner, at y 6.914, so the
// distance is 10 - 6.914 = 3.086. CircleOffCentre meets the circle where both offsets from its
// centre are -0.707, which is also the normal. The unnormalised direction (0, 7) still gives a
// distance of 2. TooShort ends 0.1 before the box. A ray that starts inside a box does not hit
// that box: with length 3.5 it finds nothing, with 10 it goes on to the circle at x 4. A zero
// direction or length is a plain miss, not an error.
INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsRayTest,
    testing::Values(RayCase{"BoxFromLeft", {-5, 0}, {1, 0}, 10, "Box", {-1, 0}, {-1, 0}, 4},
                    RayCase{"TurnedBoxFromAbove", {0.5f, 10}, {0, -1}, 10, "Turned", {0.5f, 6 + std::sqrt(2.0f) - 0.5f},
                            {kDiag, kDiag}, 4.5f - std::sqrt(2.0f)},
                    RayCase{"BoxFromBelowUnnormalised", {0.5f, -3}, {0, 7}, 10, "Box", {0.5f, -1}, {0, -1}, 2},
                    RayCase{"CircleHeadOn", {5, -4}, {0, 1}, 10, "Circle", {5, -1}, {0, -1}, 3},
                    RayCase{"CircleOffCentre", {5 - kDiag, -4}, {0, 1}, 10, "Circle", {5 - kDiag, -kDiag},
                            {-kDiag, -kDiag}, 4 - kDiag},
                    RayCase{"BoxBeforeCircle", {-5, 0.5f}, {1, 0}, 20, "Box", {-1, 0.5f}, {-1, 0}, 4},
                    RayCase{"TooShort", {-5, 0}, {1, 0}, 3.9f, nullptr, {}, {}, 0},
                    RayCase{"StartsInside", {0, 0}, {1, 0}, 3.5f, nullptr, {}, {}, 0},
                    RayCase{"StartsInsideReachesNext", {0, 0}, {1, 0}, 10, "Circle", {4, 0}, {-1, 0}, 4},
                    RayCase{"ZeroDirection", {-5, 0}, {0, 0}, 10, nullptr, {}, {}, 0},
                    RayCase{"ZeroLength", {-5, 0}, {1, 0}, 0, nullptr, {}, {}, 0},
                    RayCase{"Misses", {-5, 3}, {1, 0}, 10, nullptr, {}, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsQueries, RaycastAllReturnsEveryHitNearestFirstIncludingTriggers) {
  Scene scene;
  // Created out of distance order, on layers 1 and 2; C is a trigger, D is switched off.
  makeBox(scene, "C", {6, 0}, {1, 1}, true, 1);
  makeBox(scene, "A", {2, 0}, {1, 1}, false, 1);
  makeBox(scene, "D", {3, 0}, {0.2f, 1}, true, 1)->getComponent<engine::BoxCollider2D>()->setEnabled(false);
  makeBox(scene, "B", {4, 0}, {1, 1}, false, 2);

  auto hits = scene.system<engine::PhysicsWorld>().raycastAll({0, 0}, {1, 0}, 10);
  // D lies right on the ray at x 3 but is disabled, so it is left out; C counts though it is a
  // trigger. The order follows the near faces at 1.5, 3.5 and 5.5, not the creation.
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].node().name(), "A");
  EXPECT_EQ(hits[1].node().name(), "B");
  EXPECT_EQ(hits[2].node().name(), "C");
  EXPECT_NEAR(hits[0].distance, 1.5f, 1e-4);
  EXPECT_NEAR(hits[1].distance, 3.5f, 1e-4);
  EXPECT_NEAR(hits[2].distance, 5.5f, 1e-4);

  // Layer masks: only layer 1, then only layer 2; the closest hit skips what is off the mask.
  hits = scene.system<engine::PhysicsWorld>().raycastAll({0, 0}, {1, 0}, 10, 1u << 1);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[1].node().name(), "C");
  // A stands nearer but is off the mask, so the ray passes through it to B.
  EXPECT_EQ(scene.system<engine::PhysicsWorld>().raycast({0, 0}, {1, 0}, 10, 1u << 2)->node().name(), "B");
  EXPECT_EQ(scene.system<engine::PhysicsWorld>().raycast({0, 0}, {1, 0}, 10, 1u << 1)->node().name(), "A");
  EXPECT_FALSE(scene.system<engine::PhysicsWorld>().raycast({0, 0}, {1, 0}, 10, 1u << 3).has_value());
  EXPECT_EQ(scene.system<engine::PhysicsWorld>().raycastAll({0, 0}, {1, 0}, 5).size(), 2u);  // length bounds it
}

TEST(PhysicsQueries, OverlapBoxFindsExactShapesOnTheMaskInCreationOrder) {
  Scene scene;
  // A gate line at y = 1 and things around it.
  makeBox(scene, "Right", {3, 1}, {1, 0.5f}, true, 10);
  makeBox(scene, "Left", {-3, 1}, {1, 0.5f}, true, 10);
  makeBox(scene, "Far", {6, 1}, {1, 0.5f}, true, 10);          // outside the 10-wide strip
  makeBox(scene, "Wall", {0, 1}, {1, 1}, false, 9);             // right place, other layer
  makeBox(scene, "Corner", {0, 1.78f}, {1, 1}, true, 10, 45);   // bounds reach the strip, shape does not
  makeBox(scene, "Above", {0, 1.3f}, {1, 0.5f}, true, 10);      // reaches into the strip
  engine::Node* ball = makeBall(scene, "Ball", {1, 1}, 0.3f, 10);

  // The strip covers x -5..5 and y 0.95..1.05. Far begins at 5.5. Corner's lowest point is 1.78 -
  // 0.707 = 1.073, just too high, while Above's lower edge is 1.3 - 0.25 = 1.05, which meets the
  // strip and counts. Right comes before Left because it was created first, not because of where
  // it lies.
  EXPECT_EQ(names(scene.system<engine::PhysicsWorld>().overlapBox({0, 1}, {10, 0.1f}, 0, 1u << 10)),
            (std::vector<std::string>{"Right", "Left", "Above", "Ball"}));
  EXPECT_EQ(names(scene.system<engine::PhysicsWorld>().overlapBox({0, 1}, {10, 0.1f})),
            (std::vector<std::string>{"Right", "Left", "Wall", "Above", "Ball"}));
  // A turned query box.
  EXPECT_EQ(names(scene.system<engine::PhysicsWorld>().overlapBox({3, 1}, {4, 0.1f}, 90, 1u << 10)),
            (std::vector<std::string>{"Right"}));
  ball->getComponent<engine::CircleCollider2D>()->setEnabled(false);
  // The small box covers x 0.9..1.1, past the wall's edge at 0.5, so only the ball could have been
  // found.
  EXPECT_EQ(scene.system<engine::PhysicsWorld>().overlapBox({1, 1}, {0.2f, 0.2f}).size(), 0u);
}

TEST(PhysicsQueries, StaticCollidersFollowTheirNodeMovedScaledOrTurnedByCode) {
  Scene scene;
  Node* parent = scene.createNode("Level");
  Node* bar = makeBox(scene, "Bar", {0, 0}, {4, 0.2f});
  bar->setParent(parent);
  // Lower edge of the bar at x 0.5, seen by a ray going up; -100 marks a miss, well below the
  // ray's range of -5..5.
  auto hitY = [&] {
    const auto hit = scene.system<engine::PhysicsWorld>().raycast({0.5f, -5}, {0, 1}, 10);
    return hit ? hit->point.y : -100.0f;
  };
  EXPECT_NEAR(hitY(), -0.1f, 1e-4);

  bar->setPosition({0, 2, 0});
  scene.runFrame(1.0f / 50);  // queries see the move after the next step
  EXPECT_NEAR(hitY(), 1.9f, 1e-4);

  parent->setPosition({0, -1, 0});  // through an ancestor
  bar->setLocalScale({1, 5, 1});
  scene.runFrame(1.0f / 50);
  // The parent takes the bar from y 2 to 1, and the scale makes it 0.2 * 5 = 1 high, so its lower
  // edge is at 1 - 0.5. Neither change touches the collider itself.
  EXPECT_NEAR(hitY(), 0.5f, 1e-4);

  bar->setLocalScale({0, 0, 0});  // a gate shrunk to nothing takes part in nothing
  scene.runFrame(1.0f / 50);
  EXPECT_EQ(hitY(), -100.0f);
  EXPECT_TRUE(scene.system<engine::PhysicsWorld>().overlapBox({0, 1}, {10, 1}).empty());
  bar->setLocalScale({0.5f, 1, 1});  // back, half as wide: 2 units
  scene.runFrame(1.0f / 50);
  EXPECT_NEAR(hitY(), 0.9f, 1e-4);
  // At scale 0.5 the bar ends at x 1; at its full width of 4 this ray would still have hit it.
  EXPECT_FALSE(scene.system<engine::PhysicsWorld>().raycast({1.2f, -5}, {0, 1}, 10).has_value());

  bar->setEulerAngles({0, 0, 90});  // now 0.2 wide and 2 tall around (0, 1)
  scene.runFrame(1.0f / 50);
  // x 0.5 is now outside the bar, whose half width is 0.1; the ray at x 0 finds its lower end at 1
  // - 1 = 0.
  EXPECT_NEAR(hitY(), -100.0f, 1e-4);
  EXPECT_NEAR(scene.system<engine::PhysicsWorld>().raycast({0, -5}, {0, 1}, 10)->point.y, 0.0f, 1e-4);
}

TEST(PhysicsQueries, PolygonColliderUsesItsPointsAndRejectsBadOnes) {
  Scene scene;
  Node* node = scene.createNode("Ramp");
  node->setPosition({0, 1, 0});
  auto* polygon = node->addComponent<engine::PolygonCollider2D>();
  // With the node at y 1 the corners stand at (1, 3), (-1, 1) and (1, 1). The slope passes x 0 at
  // y 2, and its outward normal is (-0.707, 0.707).
  polygon->setPoints({{1, 2}, {-1, 0}, {1, 0}});  // a right triangle, its slope facing up-left
  const auto hit = scene.system<engine::PhysicsWorld>().raycast({0, 5}, {0, -1}, 10);
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->point.y, 2.0f, 1e-4);
  EXPECT_NEAR(hit->normal.x, -kDiag, 1e-4);
  EXPECT_NEAR(hit->normal.y, kDiag, 1e-4);

  try {
    polygon->setPoints({{0, 0}, {1, 1}});
    FAIL() << "two points accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("/Ramp"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("got 2"), std::string::npos) << e.what();
  }
  EXPECT_THROW(polygon->setPoints({{0, 0}, {1, 1}, {2, 2}}), std::invalid_argument);  // no area
  EXPECT_THROW(node->addComponent<engine::BoxCollider2D>()->setSize({-1, 1}), std::invalid_argument);
  // A refused setPoints must not drop the shape it would have replaced.
  EXPECT_NEAR(scene.system<engine::PhysicsWorld>().raycast({0, 5}, {0, -1}, 10)->point.y, 2.0f, 1e-4);  // unchanged
}

// 3D: a floor facing up at y = 0 (10 x 10), a wall facing forward at z = 5 (unbounded), and a
// box of 2 x 2 x 2 at (0, 1, -4) turned 90 degrees about y, on layer 3.
struct Ray3Case {
  const char* name;
  Vec3 origin, direction;
  float maxDistance;
  std::uint32_t mask;
  const char* hit;
  // The normal faces the side the ray comes from, so a floor met from below gives (0, -1, 0).
  Vec3 point, normal;
};

class Physics3DRayTest : public testing::TestWithParam<Ray3Case> {};

TEST_P(Physics3DRayTest, ClosestHitOnPlanesAndBoxes) {
  const Ray3Case& c = GetParam();
  Scene scene;
  Node* floor = scene.createNode("Floor");
  auto* plane = floor->addComponent<engine::PlaneCollider3D>();
  plane->setSize({10, 10});
  Node* wall = scene.createNode("Wall");
  wall->setPosition({0, 0, 5});
  wall->addComponent<engine::PlaneCollider3D>()->setFacing(engine::PlaneCollider3D::Facing::Forward);
  Node* box = scene.createNode("Box");
  box->setLayer(3);
  box->setPosition({0, 1, -4});
  // A quarter turn leaves this cube filling the same space, x -1..1, y 0..2, z -5..-3, but swaps
  // its local axes, so a normal left in local space would show up as wrong.
  box->setEulerAngles({0, 90, 0});
  box->addComponent<engine::BoxCollider3D>()->setSize({2, 2, 2});

  const auto hit = scene.system<engine::PhysicsWorld>().raycast3D({c.origin, c.direction}, c.maxDistance, c.mask);
  if (!c.hit) {
    EXPECT_FALSE(hit.has_value());
    return;
  }
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->node().name(), c.hit);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(hit->point[i], c.point[i], 1e-4) << i;
    EXPECT_NEAR(hit->normal[i], c.normal[i], 1e-4) << i;
  }
  // Measured in world units also when the direction is not of length 1: FloorSlanted runs from (0,
  // 5, -5) to the origin, which is 7.07 units, not 5.
  EXPECT_NEAR(hit->distance, glm::length(c.point - c.origin), 1e-4);
}

// FloorEdgeMissedHitsWall comes down to y 0 at x 6, outside the floor's half width of 5, and goes
// on to the wall after 5 * sqrt(2) = 7.07 units; WallTooFar is the same ray cut at 7. BoxMaskedOut
// keeps layer 0 only, so the box on layer 3 lets it through to the floor. InsideBoxHitsFloor
// starts at the box's centre, so the box does not count. ParallelToFloor runs along x, level with
// the floor and the wall and clear of the box.
INSTANTIATE_TEST_SUITE_P(
    Cases, Physics3DRayTest,
    testing::Values(Ray3Case{"FloorSlanted", {0, 5, -5}, {0, -1, 1}, 100, PhysicsWorld::kAllLayers, "Floor", {0, 0, 0}, {0, 1, 0}},
                    Ray3Case{"FloorFromBelow", {1, -2, 1}, {0, 1, 0}, 100, PhysicsWorld::kAllLayers, "Floor", {1, 0, 1}, {0, -1, 0}},
                    Ray3Case{"FloorEdgeMissedHitsWall", {6, 3, 0}, {0, -1, 1}, 100, PhysicsWorld::kAllLayers, "Wall", {6, -2, 5}, {0, 0, -1}},
                    Ray3Case{"WallTooFar", {6, 3, 0}, {0, -1, 1}, 7, PhysicsWorld::kAllLayers, nullptr, {}, {}},
                    Ray3Case{"BoxSideBeforeFloor", {-5, 1, -4}, {1, 0, 0}, 100, PhysicsWorld::kAllLayers, "Box", {-1, 1, -4}, {-1, 0, 0}},
                    Ray3Case{"BoxTop", {0.5f, 10, -4.5f}, {0, -1, 0}, 100, PhysicsWorld::kAllLayers, "Box", {0.5f, 2, -4.5f}, {0, 1, 0}},
                    Ray3Case{"BoxMaskedOut", {0.5f, 10, -4.5f}, {0, -1, 0}, 100, 1u << 0, "Floor", {0.5f, 0, -4.5f}, {0, 1, 0}},
                    Ray3Case{"InsideBoxHitsFloor", {0, 1, -4}, {0, -1, 0}, 100, PhysicsWorld::kAllLayers, "Floor", {0, 0, -4}, {0, 1, 0}},
                    Ray3Case{"ParallelToFloor", {0, 3, 0}, {1, 0, 0}, 100, PhysicsWorld::kAllLayers, nullptr, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsQueries, OnePlacementLeavesBodyAndNodeAsPositionThenRotationDo) {
  // Balls under a moved, turned and scaled container: the combined placement must land on
  // exactly the values the two separate calls give, body and node, step after step. Under a
  // container tilted out of the plane, each placement reads back a different z.
  struct Container {
    const char* name;
    engine::Vec3 eulerDegrees;
  };
  for (const Container& setup : {Container{"TurnedInPlane", {0, 0, 17}}, Container{"Tilted", {23, -11, 17}}}) {
    SCOPED_TRACE(setup.name);
    Scene scene;
    Node* container = scene.createNode("Balls");
    container->setPosition({0.3f, -1.7f, 0.25f});
    container->setEulerAngles(setup.eulerDegrees);
    container->setLocalScale({1.5f, 1.5f, 1});
    Node* a = makeBall(scene, "A", {1, 1});
    Node* b = makeBall(scene, "B", {1, 1});
    a->setParent(container);
    b->setParent(container);
    auto* ra = a->getComponent<engine::Rigidbody2D>();
    auto* rb = b->getComponent<engine::Rigidbody2D>();
    for (int i = 0; i < 20; ++i) {
      // Both balls are sent to a place worked out from A, so whatever the step did to either, they
      // share one target each round. The offsets build on the last position, so the balls travel
      // on instead of returning to one spot.
      const engine::Vec2 to = ra->position() + engine::Vec2(0.11f * i, -0.07f * i);
      // Runs from -40 to 207 degrees, so the turn passes both 0 and 180 on the way.
      const float degrees = 13.0f * static_cast<float>(i) - 40.0f;
      ra->setPosition(to);
      ra->setRotation(degrees);
      rb->setPositionAndRotation(to, degrees);
      // Compared before the frame runs and without a tolerance, so a difference in the last bit
      // between the two ways of placing would fail.
      EXPECT_EQ(ra->position(), rb->position());
      EXPECT_EQ(ra->rotation(), rb->rotation());
      EXPECT_EQ(a->localPosition(), b->localPosition());
      EXPECT_EQ(a->localRotation(), b->localRotation());
      scene.runFrame(1.0f / 50);
    }
  }
}

TEST(PhysicsQueries, AskingAgainForTheLayerRuleInForceKeepsContacts) {
  // Each ball spawn asks that its layer ignore itself; asking again changes nothing.
  Scene scene;
  PhysicsWorld& world = scene.system<PhysicsWorld>();
  world.setLayerCollision(8, 8, false);
  EXPECT_FALSE(world.layersCollide(8, 8));
  world.setLayerCollision(8, 8, false);
  EXPECT_FALSE(world.layersCollide(8, 8));
  // The rule belongs to the pair (8, 8), so layer 8 still meets layer 9.
  EXPECT_TRUE(world.layersCollide(8, 9));
  // One call lifts the rule although it was asked for twice: requests are not counted.
  world.setLayerCollision(8, 8, true);
  EXPECT_TRUE(world.layersCollide(8, 8));
}
