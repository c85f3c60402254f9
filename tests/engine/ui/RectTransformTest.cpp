/*
 * Checks the rectangles that RectTransform works out from anchors, pivot, position and size, all
 * on a canvas of 1080 by 1920 units. Most tests set the values, take the layout and compare its
 * bounding box in canvas units, first for direct children of the canvas and then for children of a
 * turned or scaled panel. The last one asks whether points lie inside a box.
 */
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "support/UiScene.h"

using engine::Rect;
using engine::RectTransform;
using engine::Vec2;

namespace {

// Gives the upright box around the transformed rectangle, so it matches the shape itself only for
// turns by multiples of 90 degrees.
Rect canvasBounds(const RectTransform& rt) {
  const auto l = rt.layout();
  return RectTransform::bounds(l.toCanvas, l.rect);
}

// Allows a thousandth of a unit, because rotation and scaling leave small float errors.
void expectRect(Rect actual, Rect expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.w, expected.w, 1e-3f);
  EXPECT_NEAR(actual.h, expected.h, 1e-3f);
}

// The size delta is added to the span between the anchors, and the pivot says which point of the
// result lands on the anchored position.
struct LayoutCase {
  const char* what;
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect expected;  // in canvas units, x/y the bottom-left corner
};

}  // namespace

// Take partial anchors: 0.25 and 0.75 of 1080 are 270 and 810, so the width is 540 with nothing
// added; the bottom pivot sits 10 above the middle, at 970. For the top-right corner the pivot
// lands at (1070, 1900), and taking off 200 by 100 gives (870, 1800).
TEST(RectTransform, LayoutInsideTheCanvas) {
  const LayoutCase cases[] = {
      {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {490, 935, 100, 50}},
      {"stretched over the parent", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {0, 0, 1080, 1920}},
      {"stretched with margins", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-100, -200}, {50, 100, 980, 1720}},
      {"stretched, pivot off centre, moved", {0, 0}, {1, 1}, {0, 0}, {10, 20}, {-100, -200}, {10, 20, 980, 1720}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {200, 100}, {870, 1800, 200, 100}},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {30, 40}, {10, 10}, {30, 40, 10, 10}},
      {"top bar, stretched across", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {-40, 150}, {20, 1770, 1040, 150}},
      {"pivot at its bottom-left", {.5f, .5f}, {.5f, .5f}, {0, 0}, {0, 0}, {100, 100}, {540, 960, 100, 100}},
      {"partial anchors", {.25f, .5f}, {.75f, .5f}, {.5f, 0}, {0, 10}, {0, 80}, {270, 970, 540, 80}},
  };
  test::UiScene ui;
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto* rt = ui.scene.createNode(c.what, &ui.canvas->node())->addComponent<RectTransform>();
    rt->setAnchors(c.anchorMin, c.anchorMax);
    rt->setPivot(c.pivot);
    rt->setAnchoredPosition(c.anchoredPosition);
    rt->setSizeDelta(c.sizeDelta);
    expectRect(canvasBounds(*rt), c.expected);
    EXPECT_NEAR(rt->size().x, c.expected.w, 1e-3f);
    EXPECT_NEAR(rt->size().y, c.expected.h, 1e-3f);
  }
}

TEST(RectTransform, ChildFollowsItsParentsRectRotationAndScale) {
  test::UiScene ui;
  engine::Node* panel = ui.scene.createNode("Panel", &ui.canvas->node());
  auto* prt = panel->addComponent<RectTransform>();
  prt->setSizeDelta({400, 200});  // centred on the canvas
  engine::Node* badge = ui.scene.createNode("Badge", panel);
  auto* brt = badge->addComponent<RectTransform>();
  brt->setAnchors({1, .5f}, {1, .5f});
  brt->setPivot({1, .5f});
  brt->setSizeDelta({50, 50});

  // The panel covers 340 to 740 by 860 to 1060; the badge's right edge is pinned to 740, so it
  // starts at 690.
  expectRect(canvasBounds(*brt), {690, 935, 50, 50});
  // A quarter turn of the panel carries the badge from its right edge to its top.
  panel->setLocalEulerAngles({0, 0, 90});
  // What was 150 to 200 right of the centre is now 150 to 200 above it, so y starts at 960 + 150.
  expectRect(canvasBounds(*brt), {515, 1110, 50, 50});
  // Doubling the panel doubles the badge's distance from the centre and its size.
  panel->setLocalEulerAngles({0, 0, 0});
  panel->setLocalScale({2, 2, 1});
  expectRect(canvasBounds(*brt), {840, 910, 100, 100});
  // The badge's own scale works about its pivot.
  panel->setLocalScale({1, 1, 1});
  badge->setLocalScale({2, 1, 1});
  // The right edge stays at 740, where the pivot is, and the doubled width grows to the left, down
  // to 640.
  expectRect(canvasBounds(*brt), {640, 935, 100, 50});
  // A stretched child of the panel takes the panel's rectangle.
  auto* fill = ui.scene.createNode("Fill", panel)->addComponent<RectTransform>();
  fill->setAnchors({0, 0}, {1, 1});
  fill->setSizeDelta({0, 0});
  expectRect(canvasBounds(*fill), {340, 860, 400, 200});
}

TEST(RectTransform, ContainsPointsOnlyInsideAndNotWhenScaledToZero) {
  test::UiScene ui;
  auto* rt = ui.element("Box", 100, 100, 200, 100)->getComponent<RectTransform>();
  EXPECT_TRUE(rt->containsCanvasPoint({150, 150}));
  EXPECT_TRUE(rt->containsCanvasPoint({300, 200}));  // edges count
  EXPECT_FALSE(rt->containsCanvasPoint({301, 150}));
  EXPECT_FALSE(rt->containsCanvasPoint({150, 99}));
  rt->node().setLocalScale({0, 0, 1});
  // The box's own corner no longer counts once the scale is zero.
  EXPECT_FALSE(rt->containsCanvasPoint({100, 100}));
}
