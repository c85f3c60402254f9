/*
 * Checks the rotation conventions and the node hierarchy's transforms. The Euler tests fix the
 * turning direction, the axis order and the conversion to quaternions and back. The fixture then
 * gives a parent and child simple local values whose world results can be worked out by hand, and
 * its tests read world values, write them, and move nodes between parents. One test compares the
 * nodes' answers after each of a series of changes with matrices rebuilt from local values alone,
 * so a stale world value shows up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"

namespace {

using engine::Quat;
using engine::Vec3;

constexpr float kTol = 1e-4f;

void expectNear(Vec3 actual, Vec3 expected, float tol = kTol) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

// Two quaternions describe the same rotation when they move the axes alike.
void expectSameRotation(Quat a, Quat b, float tol = kTol) {
  // Comparing the turned axes rather than the components lets q and -q pass as equal, since both
  // describe one rotation.
  for (Vec3 axis : {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)}) {
    SCOPED_TRACE(::testing::Message() << "axis " << axis.x << "," << axis.y << "," << axis.z);
    expectNear(a * axis, b * axis, tol);
  }
}

TEST(Euler, PositiveTurnsFollowTheRightHandRule) {
  // A positive turn about z takes x toward y; about x, y toward z; about y, z toward x.
  expectNear(engine::quatFromEuler({0, 0, 90}) * Vec3(1, 0, 0), {0, 1, 0});
  expectNear(engine::quatFromEuler({90, 0, 0}) * Vec3(0, 1, 0), {0, 0, 1});
  expectNear(engine::quatFromEuler({0, 90, 0}) * Vec3(0, 0, 1), {1, 0, 0});
}

TEST(Euler, AnglesApplyAboutZThenXThenY) {
  // z first takes x to y, then x takes y to z: x ends on z. (x first would leave x on y.)
  expectNear(engine::quatFromEuler({90, 0, 90}) * Vec3(1, 0, 0), {0, 0, 1});
  // z first takes x to y, y then leaves it there.
  expectNear(engine::quatFromEuler({0, 90, 90}) * Vec3(1, 0, 0), {0, 1, 0});
  // In a quaternion product the rightmost factor acts first, so z stands last and y first.
  expectSameRotation(engine::quatFromEuler({30, 40, 50}),
                     engine::angleAxis(40, {0, 1, 0}) * engine::angleAxis(30, {1, 0, 0}) *
                         engine::angleAxis(50, {0, 0, 1}));
}

TEST(Euler, RoundTripsThroughQuaternions) {
  // Many cases sit at or near x = 90 or 270. There the y and z turns act about the same axis, so
  // different angle triples give one rotation and the angles need not come back as they went in.
  // The loop therefore compares rotations and, for the angles, checks only the range.
  const Vec3 cases[] = {
      {0, 0, 0},     {10, 20, 30},   {350, 180, 1},   {45, 300, 200}, {-30, -60, -90},
      {89.5f, 10, 30}, {89.9f, 10, 30}, {270.3f, 15, 70}, {90, 0, 0},     {90, 30, 60},
      {270, 45, 10},  {0, 359.9f, 0}, {89.99f, 10, 30}, {89.995f, 50, 20}, {269.997f, 5, 80},
  };
  for (Vec3 e : cases) {
    SCOPED_TRACE(::testing::Message() << "euler " << e.x << "," << e.y << "," << e.z);
    const Quat q = engine::quatFromEuler(e);
    const Vec3 back = engine::eulerFromQuat(q);
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      // The range is half open: an angle that rounds up to 360 must come back as 0.
      EXPECT_LT(back[i], 360.0f);
    }
    expectSameRotation(engine::quatFromEuler(back), q);
  }
  // Away from x = ±90 the angles themselves come back, wrapped into [0, 360).
  expectNear(engine::eulerFromQuat(engine::quatFromEuler({-30, -60, -90})), {330, 300, 270}, 1e-3f);
  expectNear(engine::eulerFromQuat(engine::quatFromEuler({10, 20, 30})), {10, 20, 30}, 1e-3f);
}

struct TransformTest : ::testing::Test {
  engine::Scene scene;
  engine::Node* parent = scene.createNode("parent");
  engine::Node* child = scene.createNode("child", parent);
  // The parent's scale is the same on all axes, so turning the child beneath it causes no shear
  // and the world scale stays a plain product per axis.
  void SetUp() override {
    parent->setLocalPosition({10, 0, 0});
    parent->setLocalEulerAngles({0, 0, 90});
    parent->setLocalScale({2, 2, 2});
    child->setLocalPosition({1, 0, 0});
    child->setLocalEulerAngles({0, 0, 30});
    child->setLocalScale({0.5f, 1, 3});
  }
};

TEST_F(TransformTest, WorldTransformComposesTheParents) {
  // The child's (1, 0, 0) is scaled by 2 to (2, 0, 0), turned 90 degrees about z to (0, 2, 0),
  // then moved by (10, 0, 0).
  expectNear(child->position(), {10, 2, 0});
  expectSameRotation(child->rotation(), engine::quatFromEuler({0, 0, 120}));
  expectNear(child->eulerAngles(), {0, 0, 120});
  // Per axis: 2 * 0.5, 2 * 1 and 2 * 3.
  expectNear(child->lossyScale(), {1, 2, 6});
  // 2.0944 is 120 degrees in radians, the parent's 90 plus the child's 30.
  expectNear(child->right(), {std::cos(2.0944f), std::sin(2.0944f), 0});
  expectNear(child->transformPoint({1, 0, 0}), child->position() + child->right() * 1.0f);
  expectNear(parent->inverseTransformPoint(child->position()), child->localPosition());

  // A grandchild follows the whole chain.
  engine::Node* grandchild = scene.createNode("grandchild", child);
  grandchild->setLocalPosition({0, 1, 0});
  // One unit along the child's y becomes two in the world, because the child's world scale on y is
  // 2.
  expectNear(grandchild->position(), child->position() + child->up() * 2.0f);
}

TEST_F(TransformTest, SettingWorldValuesWritesTheMatchingLocalOnes) {
  child->setPosition({10, 4, 1});
  // Undoes the parent step by step: (10, 4, 1) less (10, 0, 0) is (0, 4, 1), turned back by 90
  // degrees it is (4, 0, 1), and halved it is (2, 0, 0.5).
  expectNear(child->localPosition(), {2, 0, 0.5f});
  expectNear(child->position(), {10, 4, 1});
  child->setEulerAngles({0, 0, 45});
  // 45 in the world less the parent's 90 is -45, which reads back as 315.
  expectNear(child->localEulerAngles(), {0, 0, 315});
  expectNear(child->eulerAngles(), {0, 0, 45});
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseUnlessAskedNotTo) {
  engine::Node* other = scene.createNode("other");
  other->setLocalPosition({-3, 5, 0});
  other->setLocalEulerAngles({0, 0, -40});
  other->setLocalScale({4, 4, 4});
  const Vec3 pos = child->position();
  const Quat rot = child->rotation();
  const Vec3 scale = child->lossyScale();

  child->setParent(other);
  EXPECT_EQ(child->parent(), other);
  expectNear(child->position(), pos);
  expectSameRotation(child->rotation(), rot);
  expectNear(child->lossyScale(), scale);

  child->setParent(nullptr);
  // A null parent puts the node under the scene's root, where its local values equal its world
  // values.
  EXPECT_EQ(child->parent(), &scene.root());
  expectNear(child->position(), pos);
  expectNear(child->localPosition(), pos);
  expectNear(child->localScale(), scale);

  const Vec3 local = child->localPosition();
  // With false the local values stay as they are and the world pose changes to suit the new
  // parent.
  child->setParent(other, false);
  expectNear(child->localPosition(), local);
  expectNear(child->position(), other->transformPoint(local));
}

// The world matrix built from the local values up the chain, with nothing kept.
engine::Mat4 composed(const engine::Node& n) {
  // Scale acts first, then rotation, then translation; another order would scale or turn the
  // node's own offset.
  engine::Mat4 m = glm::translate(engine::Mat4(1.0f), n.localPosition()) * glm::mat4_cast(n.localRotation()) *
                   glm::scale(engine::Mat4(1.0f), n.localScale());
  return n.parent() ? composed(*n.parent()) * m : m;
}

void expectCurrent(const engine::Node& n) {
  const engine::Mat4 m = composed(n);
  // Only the parent's matrix applies to the local position, since a node's own turn and scale
  // leave its origin in place.
  expectNear(n.position(), n.parent() ? Vec3(composed(*n.parent()) * engine::Vec4(n.localPosition(), 1)) : n.localPosition());
  expectNear(n.transformPoint({1, 2, 3}), Vec3(m * engine::Vec4(1, 2, 3, 1)));
  expectNear(n.inverseTransformPoint(Vec3(m * engine::Vec4(1, 2, 3, 1))), {1, 2, 3}, 1e-3f);
  Quat q = n.localRotation();
  // Each ancestor multiplies from the left because its turn acts after those below it.
  for (const engine::Node* p = n.parent(); p; p = p->parent()) q = p->localRotation() * q;
  expectSameRotation(n.rotation(), q);
}

TEST_F(TransformTest, KeptWorldValuesFollowEveryChangeAboveThem) {
  engine::Node* grandchild = scene.createNode("grandchild", child);
  grandchild->setLocalPosition({0, 1, 2});
  engine::Node* other = scene.createNode("other");
  other->setLocalPosition({-3, 5, 0});
  // The changes run in order on the same nodes and build on each other: turning the other node
  // matters only because the child was moved under it just before.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"parent moved", [&] { parent->setLocalPosition({4, -1, 2}); }},
      {"parent turned", [&] { parent->setLocalEulerAngles({10, 20, 30}); }},
      {"parent scaled", [&] { parent->setLocalScale({1, 3, 2}); }},
      {"parent placed in the world", [&] { parent->setPosition({7, 7, 7}); }},
      {"parent turned in the world", [&] { parent->setRotation(engine::quatFromEuler({0, 0, 45})); }},
      {"child moved under another", [&] { child->setParent(other); }},
      {"the other turned", [&] { other->setLocalRotation(engine::quatFromEuler({0, 90, 0})); }},
      {"child back without keeping its pose", [&] { child->setParent(parent, false); }},
      {"child deactivated and moved", [&] {
         // A move made while the child is inactive must still reach the grandchild.
         child->setActive(false);
         child->setLocalPosition({0, -2, 0});
         child->setActive(true);
       }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    expectCurrent(*grandchild);  // read, so the values are kept...
    change();
    expectCurrent(*grandchild);  // ...and then must follow
    expectCurrent(*child);
  }
}

TEST_F(TransformTest, SetParentRefusesCycles) {
  // The child already hangs below the parent, so accepting this would close a loop cut off from
  // the root. The refused call leaves both links as they were.
  parent->setParent(child);
  EXPECT_EQ(parent->parent(), &scene.root());
  EXPECT_EQ(child->parent(), parent);
  child->setParent(child);
  EXPECT_EQ(child->parent(), parent);
}

}  // namespace
