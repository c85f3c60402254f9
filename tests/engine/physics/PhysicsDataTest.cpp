// Physics components set up from data files, and their designer-value checks.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/BoxCollider3D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PlaneCollider3D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/FixtureLoader.h"
#include "support/PhysicsBuilders.h"

using namespace physics_test;

namespace {

class PhysicsDataTest : public testing::Test, public support::FixtureLoader {
 protected:
  // gtest builds a new fixture for each test, so the physics types are registered before its body
  // loads a scene; types and loader come from FixtureLoader.
  PhysicsDataTest() { engine::registerPhysicsComponents(types); }
};

}  // namespace

TEST_F(PhysicsDataTest, ArenaFromDataTakesPartInContactsAndQueries) {
  engine::Scene scene;
  scene.time().setFixedDeltaTime(1.0f / 60);
  loader.loadScene(scene, "physics/arena.json");
  engine::Node* ball = scene.find("/Ball");
  auto log = std::make_shared<std::vector<Event>>();
  ball->addComponent<Recorder>(log);
  ball->addComponent<Mover>();

  auto* circle = ball->getComponent<engine::CircleCollider2D>();
  EXPECT_FLOAT_EQ(circle->radius(), 0.3f);
  EXPECT_EQ(circle->attachedRigidbody(), ball->getComponent<engine::Rigidbody2D>());
  EXPECT_TRUE(scene.find("/Gate")->getComponent<engine::BoxCollider2D>()->isTrigger());

  scene.runFrame(1.0f / 60);
  EXPECT_EQ(count(log, "Ball", "enter", "Gate"), 1);  // only through the offset: the circle reaches 0.4, the gate starts at 0.35
  // The mask keeps the ray to layer 9, so whatever else stands below x 3.5 cannot answer in the
  // ramp's place.
  const auto ramp = scene.system<engine::PhysicsWorld>().raycast({3.5f, 5}, {0, -1}, 10, 1u << 9);
  ASSERT_TRUE(ramp.has_value());
  EXPECT_NEAR(ramp->point.y, 1.5f, 1e-4);
  // Cast from z -5 toward +z with the default reach and mask. The box's front face gives -0.5 + 5
  // = 4.5; the plane alone would give 6.
  const auto floor = scene.system<engine::PhysicsWorld>().raycast3D({{0, 0, -5}, {0, 0, 1}});
  ASSERT_TRUE(floor.has_value());
  EXPECT_NEAR(floor->distance, 4.5f, 1e-4);  // the box (z -0.5..0.5) comes before the plane at z 1
}

TEST_F(PhysicsDataTest, BadDesignerValuesFailWithOneClearLine) {
  // loadError is given the short name, but the message starts with the full path, so the root is
  // put before the expected text.
  const std::string root = std::string(TUGSHOT_SOURCE_DIR) + "/tests/fixtures/data/";
  // Each message names the file, the node's path, the component, the field and the broken rule.
  // The two polygon files fail at different checks: two points break the count, while the flat one
  // gets past it and fails on its area.
  const std::pair<const char*, std::string> cases[] = {
      {"physics/bad_radius.json", "physics/bad_radius.json: /A: CircleCollider2D.radius: must be a finite value >= 0"},
      {"physics/bad_box.json", "physics/bad_box.json: /A: BoxCollider2D.size: must be finite and >= 0"},
      {"physics/bad_polygon.json", "physics/bad_polygon.json: /A: PolygonCollider2D.points: needs 3 to 8 points, got 2"},
      {"physics/flat_polygon.json",
       "physics/flat_polygon.json: /A: PolygonCollider2D.points: points enclose no area (collinear or too close)"},
      {"physics/bad_body_type.json",
       "physics/bad_body_type.json: /A: Rigidbody2D.bodyType: expected one of Dynamic, Kinematic, Static, got "
       "\"Floating\""},
  };
  for (const auto& [file, message] : cases) EXPECT_EQ(loadError(file), root + message) << file;
}
