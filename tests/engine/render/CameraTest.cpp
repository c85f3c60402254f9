#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"

using engine::Vec2;
using engine::Vec3;

namespace {

constexpr Vec2 kScreen{540, 960};

engine::Camera* makeCamera(engine::Scene& scene, Vec3 position, Vec3 euler, float fov) {
  engine::Node* n = scene.createNode("Camera");
  n->setPosition(position);
  n->setEulerAngles(euler);
  auto* cam = n->addComponent<engine::Camera>();
  cam->setFieldOfView(fov);
  return cam;
}

float distanceToRay(const engine::Ray3& ray, Vec3 p) {
  const float t = glm::dot(p - ray.origin, ray.direction);
  return glm::length(ray.at(t) - p);
}

}  // namespace

TEST(Camera, KnownProjectionsOfAnUnrotatedCamera) {
  engine::Scene scene;
  auto* cam = makeCamera(scene, {0, 0, -10}, {0, 0, 0}, 90);
  const float f = 480;  // half the screen height over tan(45 degrees)
  struct Case {
    Vec3 world;
    Vec3 screen;
  } cases[] = {
      {{0, 0, 0}, {270, 480, 10}},           // straight ahead: the centre
      {{0, 10, 0}, {270, 960, 10}},          // at the top edge of a 90-degree view
      {{1, 0, 0}, {270 + f / 10, 480, 10}},  // +x is to the right
      {{0, -2, 10}, {270, 480 - 2 * f / 20, 20}},  // -y is down; farther is smaller
  };
  for (const Case& c : cases) {
    const Vec3 s = cam->worldToScreenPoint(c.world, kScreen);
    EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
    EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
    EXPECT_NEAR(s.z, c.screen.z, 1e-4f);
  }
}

TEST(Camera, PositiveRollTurnsTheViewCounterClockwise) {
  // Rolled +90 degrees, the camera's right points along world +y: a point on world +y appears on
  // the right of the screen, and a point on world +x appears below the centre.
  engine::Scene scene;
  auto* cam = makeCamera(scene, {0, 0, -10}, {0, 0, 90}, 60);
  const Vec3 up = cam->worldToScreenPoint({0, 1, 0}, kScreen);
  EXPECT_GT(up.x, 270 + 1);
  EXPECT_NEAR(up.y, 480, 1e-2f);
  const Vec3 right = cam->worldToScreenPoint({1, 0, 0}, kScreen);
  EXPECT_NEAR(right.x, 270, 1e-2f);
  EXPECT_LT(right.y, 480 - 1);
}

TEST(Camera, ScreenRaysPassThroughProjectedPointsOfARotatedCamera) {
  engine::Scene scene;
  // Tilted down over the arena, turned a little and rolled: every axis of the Euler order matters.
  auto* cam = makeCamera(scene, {0.5f, -12, -9}, {-40, 8, 5}, 52);
  const Vec3 points[] = {{0, 0, 0}, {3, 4, 0}, {-2.5f, -6, 0.5f}, {1, 7.5f, -1}, {-4, 2, 3}};
  for (Vec3 p : points) {
    const Vec3 s = cam->worldToScreenPoint(p, kScreen);
    ASSERT_GT(s.z, 0) << "fixture point behind the camera";
    const engine::Ray3 ray = cam->screenPointToRay({s.x, s.y}, kScreen);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    EXPECT_LT(distanceToRay(ray, p), 1e-3f) << p.x << "," << p.y << "," << p.z;
    // The ray starts on the near plane and the depth is measured along the view axis.
    EXPECT_NEAR(cam->worldToCameraSpace(ray.origin).z, cam->nearClip(), 1e-4f);
    EXPECT_NEAR(glm::dot(p - cam->node().position(), cam->node().forward()), s.z, 1e-3f);
  }
}

TEST(Camera, DefaultScreenSizeIsTheInputScreen) {
  engine::Scene scene;
  scene.input().setScreenSize(1080, 1920);
  auto* cam = makeCamera(scene, {0, 0, -5}, {0, 0, 0}, 60);
  scene.runFrame(1.0f / 60);
  const Vec3 s = cam->worldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(s.x, 540, 1e-3f);
  EXPECT_NEAR(s.y, 960, 1e-3f);
  const engine::Ray3 ray = cam->screenPointToRay({540, 960});
  EXPECT_NEAR(ray.direction.z, 1.0f, 1e-6f);
}

TEST(Camera, AFitAspectKeepsTheWidthInViewOnNarrowerScreensAndTheHeightElsewhere) {
  engine::Scene scene("Test");
  engine::Camera* cam = makeCamera(scene, {0, 0, -10}, {0, 0, 0}, 60);
  cam->setFitAspect(9.0f / 16.0f);
  // A point on the right edge of a 9:16 view at depth 10, and one on its top edge.
  const float halfHeight = 10 * std::tan(30 * engine::kDegToRad), halfWidth = halfHeight * 9 / 16;
  const struct {
    const char* name;
    Vec2 screen;
    bool widthBinds;
  } screens[] = {{"9:16", {540, 960}, true}, {"19.5:9", {540, 1170}, true}, {"3:4", {720, 960}, false},
                 {"16:9", {1280, 720}, false}};
  for (const auto& s : screens) {
    SCOPED_TRACE(s.name);
    const Vec3 right = cam->worldToScreenPoint({halfWidth, 0, 0}, s.screen);
    const Vec3 top = cam->worldToScreenPoint({0, halfHeight, 0}, s.screen);
    // The binding axis puts the view's edge on the screen's edge; the other shows more.
    const float widthGap = s.screen.x - right.x, heightGap = s.screen.y - top.y;
    EXPECT_NEAR(s.widthBinds ? widthGap : heightGap, 0, 0.01f);
    EXPECT_GE(s.widthBinds ? heightGap : widthGap, -0.01f);
    // The ray through a pixel still passes through what projects there.
    EXPECT_LT(distanceToRay(cam->screenPointToRay(Vec2(right), s.screen), {halfWidth, 0, 0}), 1e-3f);
  }
  cam->setFitAspect(0);  // none: the height binds everywhere
  EXPECT_GT(cam->worldToScreenPoint({halfWidth, 0, 0}, {540, 1170}).x, 540);
}

TEST(Camera, ADrawShiftMovesOnlyTheDrawnPicture) {
  engine::Scene scene;
  auto* cam = makeCamera(scene, {0, 0, -10}, {0, 0, 0}, 90);
  const Vec3 point{1, 2, 0};
  const Vec2 drawn = cam->projection(kScreen).toPainter(cam->projection(kScreen).toCamera(point));
  const Vec3 screen = cam->worldToScreenPoint(point, kScreen);
  const engine::Ray3 ray = cam->screenPointToRay({300, 500}, kScreen);

  cam->setDrawShift({6, -4});  // right and down, as the screen sees it
  const engine::Camera::Projection view = cam->projection(kScreen);
  const Vec2 shifted = view.toPainter(view.toCamera(point));
  EXPECT_FLOAT_EQ(shifted.x, drawn.x + 6);
  EXPECT_FLOAT_EQ(shifted.y, drawn.y + 4) << "painter pixels run down";
  EXPECT_EQ(cam->worldToScreenPoint(point, kScreen), screen) << "what the game reads of the screen stays";
  const engine::Ray3 after = cam->screenPointToRay({300, 500}, kScreen);
  EXPECT_EQ(after.origin, ray.origin);
  EXPECT_EQ(after.direction, ray.direction);
}
