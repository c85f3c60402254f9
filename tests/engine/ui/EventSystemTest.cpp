/*
 * Checks how pointer positions and presses find their receiver. Raycasts run straight on the
 * UiScene's EventSystem and list the UI nodes under a screen point, while taps go through the
 * whole press path and leave their events in recorder components. A press is offered to the UI
 * first, and the world is asked only when no UI node takes it. The later tests cover a handler
 * that destroys its own node and which EventSystem a scene reports when there are several. Each
 * test builds its own scene, so no state passes between them.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/physics/BoxCollider3D.h"
#include "engine/render/Camera.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/Text.h"
#include "support/UiScene.h"

using engine::Node;
using engine::Vec2;

namespace {

// Keeps the order of the hits, so comparing against a list checks the stacking as well as which
// nodes were hit.
std::vector<std::string> namesUnder(const test::UiScene& ui, Vec2 screen) {
  std::vector<std::string> names;
  for (const auto& hit : ui.events->raycastAll(screen)) names.push_back(hit.node->name());
  return names;
}

// Stores copies of the events, so a test can look at them after the tap is over; the vector's size
// is the number of presses that arrived.
struct PointerRecorder : engine::Component {
  std::vector<engine::PointerEvent> events;
  void onPointerDown(const engine::PointerEvent& e) override { events.push_back(e); }
};

using Names = std::vector<std::string>;

}  // namespace

TEST(EventSystem, RaycastListsTargetsTopmostFirstAndSkipsTheRest) {
  test::UiScene ui;
  Node* back = ui.image("Back", 0, 0, 1080, 1920);
  ui.image("Child", 100, 100, 200, 200, back);
  ui.image("Front", 150, 150, 200, 200);
  ui.image("Hidden", 0, 0, 1080, 1920)->setActive(false);
  ui.image("Off", 0, 0, 1080, 1920)->getComponent<engine::Image>()->setEnabled(false);
  ui.image("NotTarget", 0, 0, 1080, 1920)->getComponent<engine::Image>()->setRaycastTarget(false);
  ui.element("Label", 0, 0, 1080, 1920)->addComponent<engine::Text>()->setText("not a target by default");
  // Created last, Caption lies over the images made before it and heads the lists below.
  auto* caption = ui.element("Caption", 0, 0, 400, 400)->addComponent<engine::Text>();
  caption->setRaycastTarget(true);

  // (200, 200) lies in Caption (0 to 400), Front (150 to 350), Child (100 to 300) and Back. Child
  // comes before its parent Back but after Front, a later sibling of Back. At (120, 120) Front
  // drops out, since it begins at 150.
  EXPECT_EQ(namesUnder(ui, {200, 200}), (Names{"Caption", "Front", "Child", "Back"}));
  EXPECT_EQ(namesUnder(ui, {120, 120}), (Names{"Caption", "Child", "Back"}));
  EXPECT_EQ(namesUnder(ui, {1000, 1000}), (Names{"Back"}));
  // An inactive parent hides its children from the pointer.
  back->setActive(false);
  EXPECT_EQ(namesUnder(ui, {120, 120}), (Names{"Caption"}));
  // So does a disabled canvas.
  ui.canvas->setEnabled(false);
  EXPECT_TRUE(ui.events->raycastAll({120, 120}).empty());
}

TEST(EventSystem, RaycastFollowsRotatedAndScaledParents) {
  test::UiScene ui;
  Node* panel = ui.element("Panel", 440, 860, 200, 200);  // centre (540, 960)
  panel->getComponent<engine::RectTransform>()->setPivot({.5f, .5f});
  // The position is where the pivot goes, so it has to move to the centre together with the pivot;
  // the panel then still covers 440 to 640 by 860 to 1060, and it turns and scales about (540,
  // 960).
  panel->getComponent<engine::RectTransform>()->setAnchoredPosition({540, 960});
  Node* tip = ui.image("Tip", 150, 90, 50, 20, panel);  // the panel's right edge
  (void)tip;
  // The tip covers x 590 to 640, which is 50 to 100 right of the pivot; this point is 70 right of
  // it. After the quarter turn the same spot is 70 above, at (540, 1030).
  EXPECT_EQ(namesUnder(ui, {610, 960}), (Names{"Tip"}));
  panel->setLocalEulerAngles({0, 0, 90});  // the tip turns to the top
  EXPECT_TRUE(namesUnder(ui, {610, 960}).empty());
  EXPECT_EQ(namesUnder(ui, {540, 1030}), (Names{"Tip"}));
  panel->setLocalEulerAngles({0, 0, 0});
  panel->setLocalScale({2, 2, 1});  // the tip moves out to twice the distance
  EXPECT_TRUE(namesUnder(ui, {610, 960}).empty());
  // At double scale the tip reaches from 100 to 200 right of the pivot, x 640 to 740, so 720 is
  // inside and 610 falls short.
  EXPECT_EQ(namesUnder(ui, {720, 960}), (Names{"Tip"}));
  panel->setLocalScale({0, 0, 1});  // a popup scaled to nothing catches nothing
  // The point tested is the pivot, the one place the collapsed panel still occupies.
  EXPECT_TRUE(namesUnder(ui, {540, 960}).empty());
}

TEST(EventSystem, ScreenPointsAreConvertedToTheCanvasWhichReachesTheScreensEdges) {
  test::UiScene ui;
  ui.image("Reference", 0, 0, 1080, 1920);
  ui.image("Corner", 0, 0, 100, 100);
  auto* right = ui.image("RightEdge", 0, 0, 100, 100)->getComponent<engine::RectTransform>();
  // Both anchors sit on the right edge, from bottom to top, so the size delta gives a strip 100
  // units wide and as high as the canvas.
  right->setAnchors({1, 0}, {1, 1});
  right->setPivot({1, 0.5f});
  right->setAnchoredPosition({0, 0});
  right->setSizeDelta({100, 0});
  ui.scene.input().setScreenSize(1080, 1080);  // scale 0.5625: the canvas is 1920 units wide
  ui.frame();
  // Dividing by 0.5625 gives canvas units: x 300 becomes 533, inside the 1080-wide reference.
  // Below, 800 becomes 1422, between the reference and the strip, and 1060 becomes 1884, inside
  // the strip's 1820 to 1920.
  EXPECT_EQ(namesUnder(ui, {300, 540}), (Names{"Reference"}));
  EXPECT_EQ(namesUnder(ui, {30, 2}), (Names{"Corner", "Reference"}));
  EXPECT_TRUE(namesUnder(ui, {800, 540}).empty());                 // beyond the reference's width
  EXPECT_EQ(namesUnder(ui, {1060, 540}), (Names{"RightEdge"}));  // anchored to the right edge
}

TEST(EventSystem, PressGoesToTheTopmostUiNodeOrElseToTheWorldPicker) {
  test::UiScene ui;
  Node* button = ui.image("Button", 0, 0, 200, 200);
  auto* uiRecorder = button->addComponent<PointerRecorder>();
  // Made without the canvas as its parent, so a press can reach it only through the picker.
  Node* bubble = ui.scene.createNode("Bubble");
  auto* worldRecorder = bubble->addComponent<PointerRecorder>();
  std::vector<Vec2> picked;
  // Logs each question before answering, so the test can tell a picker that was not asked from one
  // that found nothing.
  ui.events->setWorldPicker([&](Vec2 p) -> Node* {
    picked.push_back(p);
    return p.x > 500 ? bubble : nullptr;
  });

  ui.tap({100, 100});
  ASSERT_EQ(uiRecorder->events.size(), 1u);
  EXPECT_TRUE(uiRecorder->events[0].overUI);
  EXPECT_EQ(uiRecorder->events[0].position, Vec2(100, 100));
  EXPECT_TRUE(picked.empty());  // the UI caught the press

  ui.tap({800, 900});
  ASSERT_EQ(worldRecorder->events.size(), 1u);
  EXPECT_FALSE(worldRecorder->events[0].overUI);
  EXPECT_EQ(worldRecorder->events[0].target, bubble);
  ui.tap({300, 900});  // nothing there at all
  // The picker was asked for the second and third taps; its null answer to the third adds no event
  // to either recorder.
  EXPECT_EQ(picked.size(), 2u);
  EXPECT_EQ(worldRecorder->events.size(), 1u);
  EXPECT_EQ(uiRecorder->events.size(), 1u);
}

TEST(EventSystem, WithoutAPickerOfItsOwnTheCameraPicksCollidersInTheWorld) {
  test::UiScene ui;
  Node* camNode = ui.scene.createNode("Camera");
  camNode->setPosition({0, 0, -10});
  auto* cam = camNode->addComponent<engine::Camera>();
  auto object = [&](const char* name, engine::Vec3 at) {
    Node* n = ui.scene.createNode(name);
    n->setPosition(at);
    n->addComponent<PointerRecorder>();
    return n;
  };
  // A 3D box, a 2D box on the z = 0 plane, and a 3D box standing in front of a 2D one.
  object("Cube", {2, 0, 0})->addComponent<engine::BoxCollider3D>()->setSize({1, 1, 1});
  object("Flat", {-2, 0, 0})->addComponent<engine::BoxCollider2D>()->setSize({1, 1});
  // The line from the camera at z = -10 to the tested point (0, 3, 0) passes z = -1 at y = 2.7,
  // inside this box's 2.5 to 3.5, before it reaches Behind.
  object("Front", {0, 3, -1})->addComponent<engine::BoxCollider3D>()->setSize({1, 1, 1});
  object("Behind", {0, 3, 0})->addComponent<engine::BoxCollider2D>()->setSize({1, 1});
  ui.image("Panel", 0, 1700, 1080, 220);  // UI across the top of the screen covers the world
  // Spans y 4 to 6, so the tested point (0, 5, 0) is on it and only the panel keeps the press
  // away.
  object("Covered", {0, 5, 0})->addComponent<engine::BoxCollider2D>()->setSize({2, 2});
  ui.frame();

  struct Case {
    const char* what;
    engine::Vec3 world;
    const char* pressed;  // the node whose recorder hears it, or null
  } cases[] = {
      {"3D box", {2, 0.4f, 0}, "Cube"},
      {"2D box at the ray's crossing of z = 0", {-2.4f, -0.4f, 0}, "Flat"},
      {"a 3D hit wins over the 2D collider behind it", {0, 3, 0}, "Front"},
      {"empty floor", {0, -3, 0}, nullptr},
      {"under the UI panel", {0, 5, 0}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const engine::Vec3 screen = cam->worldToScreenPoint(c.world);
    ui.tap({screen.x, screen.y});
    std::vector<PointerRecorder*> recorders;
    ui.scene.root().getComponentsInChildren(recorders);
    // Looks at every recorder, not just the expected one, so a press that also reached another
    // node fails the case.
    for (PointerRecorder* r : recorders) {
      // The null test comes first because a name must not be compared with a null pointer.
      const bool expected = c.pressed && r->node().name() == c.pressed;
      ASSERT_EQ(r->events.size(), expected ? 1u : 0u) << r->node().name();
      if (expected) {
        EXPECT_FALSE(r->events[0].overUI);
        EXPECT_EQ(r->events[0].target, &r->node());
      }
      // Emptied so that the next case counts its own press only.
      r->events.clear();
    }
  }

  // No running camera: nothing in the world is picked.
  cam->setEnabled(false);
  EXPECT_EQ(engine::EventSystem::pickWorldObject(ui.scene, {540, 960}), nullptr);
}

TEST(EventSystem, PointerDownHandlerMayDestroyThePressedNode) {
  struct SelfDestroyer : engine::Component {
    void onPointerDown(const engine::PointerEvent&) override { scene().destroyImmediate(node()); }
  };
  test::UiScene ui;
  Node* n = ui.image("Bubble", 0, 0, 200, 200);
  n->addComponent<SelfDestroyer>();
  // Stands after the destroyer on the same node, so the dispatch has a further component to deal
  // with once the node is gone.
  n->addComponent<PointerRecorder>();
  ui.tap({100, 100});
  EXPECT_EQ(ui.canvas->node().childCount(), 0);
}

TEST(EventSystem, IsPointerOverUiFollowsThePointer) {
  test::UiScene ui;
  ui.image("Panel", 0, 0, 500, 500);
  ui.moveTo({100, 100});
  EXPECT_TRUE(ui.events->isPointerOverUI());
  ui.moveTo({700, 700});
  EXPECT_FALSE(ui.events->isPointerOverUI());
  EXPECT_EQ(engine::EventSystem::of(ui.scene), ui.events);
}

TEST(EventSystem, TheScenesEventSystemIsItsFirstRunningOne) {
  test::UiScene ui;
  engine::Node* later = ui.scene.createNode("Later");
  auto* second = later->addComponent<engine::EventSystem>();
  EXPECT_EQ(engine::EventSystem::of(ui.scene), ui.events);
  // Disabling the component takes it out of the choice; for the second one, deactivating its node
  // does the same.
  ui.events->setEnabled(false);
  EXPECT_EQ(engine::EventSystem::of(ui.scene), second);
  later->setActive(false);
  EXPECT_EQ(engine::EventSystem::of(ui.scene), nullptr);
}
