/*
 * Checks how a canvas fits its node tree to a screen, in what order and where it draws it, and
 * which canvases count as top level. Each test builds its own UiScene, arranges nodes on its
 * canvas, and either queries the canvas directly or has it drawn into a PainterLog, whose recorded
 * calls are then inspected by index. The log accumulates across draws, so tests clear it before
 * drawing again. Expected numbers convert between two systems: canvas units with y up from the
 * bottom-left, and painter pixels with y down from the top-left, at a portrait reference of 1080
 * by 1920.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/SceneRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "support/PainterLog.h"
#include "support/UiScene.h"

using engine::Vec2;
using test::PainterLog;

TEST(Canvas, FitsTheReferenceResolutionAndGrowsToTheScreensEdges) {
  // The scale is the smaller of w / 1080 and h / 1920, and the size is the screen divided by it.
  // For 720x1920 the ratios are 0.667 and 1, so width binds: 720 / 0.667 = 1080 wide and 1920 /
  // 0.667 = 2880 high.
  struct Case {
    int w, h;
    float scale;
    Vec2 size;  // the canvas in its own units: the reference grown along the axis that does not bind
  } cases[] = {
      {1080, 1920, 1.0f, {1080, 1920}},     {540, 960, 0.5f, {1080, 1920}},      {2160, 3840, 2.0f, {1080, 1920}},
      {1080, 1080, 0.5625f, {1920, 1920}},  {2160, 1920, 1.0f, {2160, 1920}},    {720, 1920, 2.0f / 3, {1080, 2880}},
      {1080, 2340, 1.0f, {1080, 2340}},     {1920, 1080, 0.5625f, {3413.333f, 1920}},
  };
  test::UiScene ui;
  engine::Node* corner = ui.image("TopRight", 0, 0, 100, 100);
  auto* rt = corner->getComponent<engine::RectTransform>();
  // With anchors and pivot all at {1, 1} and a zero offset, the image's top-right corner coincides
  // with the canvas's, whatever size the canvas grows to. That makes it a probe for the screen
  // corner in the loop below.
  rt->setAnchors({1, 1}, {1, 1});
  rt->setPivot({1, 1});
  rt->setAnchoredPosition({0, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    EXPECT_FLOAT_EQ(ui.canvas->scaleFor(c.w, c.h), c.scale);
    EXPECT_NEAR(ui.canvas->sizeFor(c.w, c.h).x, c.size.x, 1e-2f);
    EXPECT_NEAR(ui.canvas->sizeFor(c.w, c.h).y, c.size.y, 1e-2f);
    // The canvas's top-left is the screen's; the input's bottom-left origin is the canvas's.
    const Vec2 topLeft = engine::RectTransform::apply(ui.canvas->canvasToPainter(c.w, c.h), {0, c.size.y});
    // The point passed in is the canvas's full height at x = 0, which with y up is its top-left;
    // the painter has y down, so it must land on pixel (0, 0).
    EXPECT_NEAR(topLeft.x, 0, 1e-2f);
    EXPECT_NEAR(topLeft.y, 0, 1e-2f);
    EXPECT_EQ(ui.canvas->screenToCanvas({0, 0}, c.w, c.h), Vec2(0, 0));
    const Vec2 centre = ui.canvas->screenToCanvas({c.w / 2.0f, c.h / 2.0f}, c.w, c.h);
    EXPECT_NEAR(centre.x, c.size.x / 2, 1e-2f);
    EXPECT_NEAR(centre.y, c.size.y / 2, 1e-2f);
    // An element anchored to the top-right corner sits in the screen's corner.
    PainterLog painter(c.w, c.h);
    // No frame runs between the cases, so the draw itself has to lay the tree out for this
    // painter's size; otherwise the image would sit where an earlier case left it.
    ui.canvas->draw(painter);
    ASSERT_FALSE(painter.calls.empty());
    // Both start at the far side from the corner sought, left and bottom, so the vertices can only
    // move them towards it. The top is the minimum because y points down here.
    float right = 0, top = static_cast<float>(c.h);
    for (const engine::Vertex& v : painter.calls.back().vertices)
      right = std::max(right, v.position.x), top = std::min(top, v.position.y);
    EXPECT_NEAR(right, c.w, 0.5f);
    EXPECT_NEAR(top, 0, 0.5f);
  }
}

TEST(Canvas, AScreenWiderThanTallFitsTheLandscapeReference) {
  test::UiScene ui;
  // For 1920x1080 this gives min(1920 / 1080, 1080 / 1600) = 0.675, where the portrait reference
  // would give 0.5625. The canvas is then 1920 / 0.675 = 2844.444 wide. The square case separates
  // "wider than tall" from "at least as wide": it must stay at 0.5625, not 0.675.
  ui.canvas->setLandscapeReference({1080, 1600});
  const struct {
    int w, h;
    float scale;
    Vec2 size;
  } cases[] = {
      {1920, 1080, 0.675f, {2844.444f, 1600}},  // landscape: the shorter reference, larger UI
      {1280, 720, 0.45f, {2844.444f, 1600}},
      {1080, 1920, 1.0f, {1080, 1920}},         // portrait and square keep the portrait reference
      {1080, 1080, 0.5625f, {1920, 1920}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    EXPECT_FLOAT_EQ(ui.canvas->scaleFor(c.w, c.h), c.scale);
    EXPECT_NEAR(ui.canvas->sizeFor(c.w, c.h).x, c.size.x, 1e-2f);
    EXPECT_NEAR(ui.canvas->sizeFor(c.w, c.h).y, c.size.y, 1e-2f);
    const Vec2 centre = ui.canvas->screenToCanvas({c.w / 2.0f, c.h / 2.0f}, c.w, c.h);
    EXPECT_NEAR(centre.x, c.size.x / 2, 1e-2f);
  }
}

// Distinct colours identify which image made which call, since the recorded geometry carries no
// node name that is checked here.
TEST(Canvas, DrawsActiveTreeInHierarchyOrderLaterSiblingsOnTop) {
  test::UiScene ui;
  engine::Node* back = ui.image("Back", 0, 0, 1080, 1920);
  back->getComponent<engine::Image>()->setColor({1, 0, 0, 1});
  engine::Node* child = ui.image("Child", 10, 10, 100, 100, back);
  child->getComponent<engine::Image>()->setColor({0, 1, 0, 1});
  // The text shares a node with an image, so the two calls at indices 1 and 2 also pin down the
  // order within one node: image first, then text on top of it.
  auto* label = child->addComponent<engine::Text>();
  label->setText("关卡 3");
  engine::Node* front = ui.image("Front", 0, 0, 50, 50);
  front->getComponent<engine::Image>()->setColor({0, 0, 1, 1});
  // Three separate ways to draw nothing: an inactive node, a disabled component and a fully
  // transparent colour. None may leave even an empty call, or the count of 4 below would be
  // exceeded.
  ui.image("Hidden", 0, 0, 50, 50)->setActive(false);
  ui.image("Off", 0, 0, 50, 50)->getComponent<engine::Image>()->setEnabled(false);
  ui.image("Clear", 0, 0, 50, 50)->getComponent<engine::Image>()->setAlpha(0);

  PainterLog painter;
  ui.canvas->draw(painter);
  // An assertion rather than an expectation, because the lines after it index into the calls and
  // would read out of range if fewer were recorded.
  ASSERT_EQ(painter.calls.size(), 4u);
  EXPECT_EQ(painter.calls[0].color, (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(painter.calls[1].color, (engine::Color{0, 1, 0, 1}));
  EXPECT_EQ(painter.calls[2].kind, PainterLog::Kind::Text);
  EXPECT_EQ(painter.calls[2].text, "关卡 3");
  EXPECT_EQ(painter.calls[3].color, (engine::Color{0, 0, 1, 1}));

  // Moved under the front panel, the back panel and its child are drawn over it.
  back->setParent(front);
  painter.calls.clear();
  ui.canvas->draw(painter);
  ASSERT_EQ(painter.calls.size(), 4u);
  // The subtree moves as a whole: front, back, child image, child label. A parent is drawn before
  // its children, so back now covers the panel it used to lie under.
  EXPECT_EQ(painter.calls[0].color, (engine::Color{0, 0, 1, 1}));
  EXPECT_EQ(painter.calls[1].color, (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(painter.calls[3].kind, PainterLog::Kind::Text);
  painter.calls.clear();
  ui.canvas->setEnabled(false);
  ui.canvas->draw(painter);
  EXPECT_TRUE(painter.calls.empty());
}

TEST(Canvas, MapsElementsToPainterPixelsWithYDown) {
  test::UiScene ui;
  // At half size the box becomes 150 by 200 pixels at x = 50. Its top edge is at 200 + 400 = 600
  // units from the bottom, so the painter's y is (1920 - 600) * 0.5 = 660.
  engine::Node* box = ui.image("Box", 100, 200, 300, 400);
  auto* text = ui.element("Label", 0, 0, 200, 100)->addComponent<engine::Text>();
  text->setText("Hi");
  text->setFontSize(40);
  text->setAlignment(engine::TextAlign::Right);
  // The node's scale of 2 cancels the screen's 0.5, so the 200 by 100 box keeps those numbers in
  // pixels. It grows from its bottom-left corner, which leaves x at 0 and puts the top at 960 -
  // 100 = 860.
  text->node().setLocalScale({2, 2, 1});

  PainterLog painter(540, 960);
  ui.canvas->draw(painter);
  ASSERT_EQ(painter.calls.size(), 2u);
  const engine::Rect r = PainterLog::bounds(painter.calls[0]);
  EXPECT_FLOAT_EQ(r.x, 50);
  EXPECT_FLOAT_EQ(r.y, 660);
  EXPECT_FLOAT_EQ(r.w, 150);
  EXPECT_FLOAT_EQ(r.h, 200);
  // An image without a sprite is still drawn, as plain colour: the geometry call carries a null
  // texture.
  EXPECT_EQ(box->getComponent<engine::Image>()->sprite(), std::nullopt);
  EXPECT_EQ(painter.calls[0].texture, nullptr);

  const auto& t = painter.calls[1];
  EXPECT_FLOAT_EQ(t.pixelSize, 40);  // 40 units x scale 2 x half-size screen
  EXPECT_EQ(t.align, engine::TextAlign::Right);
  EXPECT_FLOAT_EQ(t.box.x, 0);
  EXPECT_FLOAT_EQ(t.box.y, 860);
  EXPECT_FLOAT_EQ(t.box.w, 200);
  EXPECT_FLOAT_EQ(t.box.h, 100);
}

TEST(Canvas, RoundedCornersCutTheCornersAndSpritesKeepTheirShape) {
  test::UiScene ui;
  auto* rounded = ui.image("Rounded", 100, 100, 400, 200)->getComponent<engine::Image>();
  rounded->setCornerRadius(50);
  PainterLog painter;
  ui.canvas->draw(painter);
  ASSERT_EQ(painter.calls.size(), 1u);
  // The shape itself, and around it a band a pixel wide that fades to nothing (a soft edge).
  auto solid = painter.calls[0];
  // The outer vertices of the fading band have zero alpha. Dropping them leaves the outline of the
  // shape, which must measure exactly 400 by 200; with them in, the bounds grow by a pixel on each
  // side, to 402 by 202.
  std::erase_if(solid.vertices, [](const engine::Vertex& v) { return v.color.a == 0; });
  const engine::Rect r = PainterLog::bounds(solid);
  EXPECT_NEAR(r.w, 400, 1e-3f);
  EXPECT_NEAR(r.h, 200, 1e-3f);
  const engine::Rect band = PainterLog::bounds(painter.calls[0]);
  EXPECT_NEAR(band.w, 402, 0.2f);
  EXPECT_NEAR(band.h, 202, 0.2f);
  const Vec2 corners[] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}};
  // A quarter circle of radius 50 comes no nearer to its square corner than 50 * (sqrt(2) - 1),
  // about 20.7. The limit of 20 therefore passes a true arc and fails if a vertex is left near the
  // corner.
  for (const auto& v : solid.vertices)
    for (Vec2 c : corners) EXPECT_GT(glm::length(v.position - c), 0.4f * 50);

  // A 4:3 sprite fitted into a square keeps 4:3, centred; its top-left takes the texture's origin.
  int texel = 0;
  auto* flag = ui.image("Flag", 0, 0, 300, 300)->getComponent<engine::Image>();
  flag->setSprite(engine::Sprite{reinterpret_cast<const engine::Texture*>(&texel), 320, 240, "Flag"});
  flag->setPreserveAspect(true);
  painter.calls.clear();
  ui.canvas->draw(painter);
  // The flag was created after the rounded image, so its call is the last one. This is a reference
  // into the log, so it must not be used after another clear or draw.
  const auto& call = painter.calls.back();
  EXPECT_EQ(call.texture, reinterpret_cast<const engine::Texture*>(&texel));
  const engine::Rect f = PainterLog::bounds(call);
  EXPECT_NEAR(f.w, 300, 1e-3f);
  // Width binds: 300 * 240 / 320 = 225 high. The spare 75 units split evenly, so the top edge sits
  // 37.5 below the box's own top at 1920 - 300.
  EXPECT_NEAR(f.h, 225, 1e-3f);
  EXPECT_NEAR(f.y, 1920 - 300 + 37.5f, 1e-3f);
  // Counting the matches keeps the loop honest: if no vertex lay on the corner, the uv check
  // inside would never run and the test would pass without testing it.
  int topLeftVertices = 0;
  for (const auto& v : call.vertices) {
    if (glm::length(v.position - Vec2(f.x, f.y)) > 1e-3f) continue;
    ++topLeftVertices;
    EXPECT_EQ(v.uv, Vec2(0, 0));
  }
  EXPECT_EQ(topLeftVertices, 1);
}

TEST(Canvas, RectMaskClipsItsDescendants) {
  test::UiScene ui;
  engine::Node* viewport = ui.element("Viewport", 100, 100, 200, 300);
  viewport->addComponent<engine::RectMask>();
  ui.image("Row", 0, 0, 200, 1000, viewport);
  ui.image("After", 0, 0, 10, 10);
  PainterLog painter;
  ui.canvas->draw(painter);
  // The viewport has no image, so it adds only the push and pop. The row's geometry must fall
  // between them, and the later sibling after the pop, or it would be clipped by a mask it does
  // not belong to.
  ASSERT_EQ(painter.calls.size(), 4u);
  EXPECT_EQ(painter.calls[0].kind, PainterLog::Kind::PushClip);
  EXPECT_FLOAT_EQ(painter.calls[0].box.x, 100);
  EXPECT_FLOAT_EQ(painter.calls[0].box.y, 1920 - 400);
  EXPECT_FLOAT_EQ(painter.calls[0].box.h, 300);
  EXPECT_EQ(painter.calls[1].kind, PainterLog::Kind::Geometry);
  EXPECT_EQ(painter.calls[2].kind, PainterLog::Kind::PopClip);
  EXPECT_EQ(painter.calls[3].kind, PainterLog::Kind::Geometry);
}

TEST(Canvas, CaretFollowsTheEndOfTheTextAndDrawsOnlyWhenAsked) {
  test::UiScene ui;
  auto* label = ui.element("Label", 100, 100, 600, 100)->addComponent<engine::Text>();
  label->setFontSize(40);
  label->setAlignment(engine::TextAlign::Left);
  label->setText("ab");
  PainterLog painter;
  ui.canvas->draw(painter);
  // One call, the text alone: the caret is hidden until it is asked for.
  ASSERT_EQ(painter.calls.size(), 1u);

  label->setCaretVisible(true);
  struct Case {
    // The box spans x from 100 to 700. Left: 100 + 40 = 140. Centre: the middle at 400 plus half
    // the text, 420. Right: the text ends at the box's edge, 700.
    engine::TextAlign align;
    float x;  // the caret's left edge: text is 40 px wide in the recording painter
  } cases[] = {{engine::TextAlign::Left, 140}, {engine::TextAlign::Center, 420}, {engine::TextAlign::Right, 700}};
  for (const Case& c : cases) {
    label->setAlignment(c.align);
    painter.calls.clear();
    ui.canvas->draw(painter);
    ASSERT_EQ(painter.calls.size(), 2u);
    const engine::Rect caret = PainterLog::bounds(painter.calls[1]);
    EXPECT_FLOAT_EQ(caret.x, c.x);
    EXPECT_FLOAT_EQ(caret.h, 40);
    EXPECT_FLOAT_EQ(caret.y, 1920 - 200 + 30);  // centred vertically in the 100-unit box
  }
  // An empty focused field still shows where typing starts.
  label->setText("");
  label->setAlignment(engine::TextAlign::Left);
  painter.calls.clear();
  ui.canvas->draw(painter);
  // Empty text makes no call of its own, so the single call is the caret, at the box's left edge.
  ASSERT_EQ(painter.calls.size(), 1u);
  EXPECT_FLOAT_EQ(PainterLog::bounds(painter.calls[0]).x, 100);
}

TEST(Canvas, NestedCanvasIsDrawnOnceByItsParent) {
  test::UiScene ui;
  ui.image("Outer", 0, 0, 10, 10);
  engine::Node* inner = ui.scene.createNode("Inner", &ui.canvas->node());
  inner->addComponent<engine::Canvas>();
  ui.image("InnerImage", 0, 0, 10, 10, inner);
  PainterLog painter;
  engine::SceneRenderer renderer;
  renderer.render(ui.scene, painter);
  // Were the inner canvas also drawn as a top-level one, its image would appear twice and the
  // count would be 4. The raycast below guards the same rule for input: one hit per image.
  EXPECT_EQ(painter.calls.size(), 3u);  // the background, then each image once
  EXPECT_EQ(ui.events->raycastAll({5, 5}).size(), 2u);
}

TEST(Canvas, TopLevelCanvasesAreThoseWithNoCanvasAboveThemInHierarchyOrder) {
  test::UiScene ui;
  engine::Scene& scene = ui.scene;
  // A second canvas on the first's node, one inside it, and two more beside it at the root:
  // one behind an inactive node, one with another canvas inside.
  auto* twin = ui.canvas->node().addComponent<engine::Canvas>();
  engine::Node* inner = scene.createNode("Inner", &ui.canvas->node());
  inner->addComponent<engine::Canvas>();
  engine::Node* hidden = scene.createNode("Hidden");
  engine::Node* hiddenUi = scene.createNode("HiddenUi", hidden);
  hiddenUi->addComponent<engine::Canvas>();
  hidden->setActive(false);
  engine::Node* side = scene.createNode("Side");
  auto* sideCanvas = side->addComponent<engine::Canvas>();
  scene.createNode("SideInner", side)->addComponent<engine::Canvas>();

  // The twin counts because a canvas on the same node is not above it, and follows in the order
  // added. The hidden canvas is skipped while an ancestor is inactive, although its own node was
  // never switched off.
  EXPECT_EQ(engine::Canvas::topLevel(scene.root()), (std::vector<engine::Canvas*>{ui.canvas, twin, sideCanvas}));
  hidden->setActive(true);
  EXPECT_EQ(engine::Canvas::topLevel(scene.root()).size(), 4u);
  // From inside a canvas, every canvas is nested; from a plain subtree, its own count.
  EXPECT_TRUE(engine::Canvas::topLevel(*inner).empty());
  EXPECT_EQ(engine::Canvas::topLevel(*hidden), (std::vector<engine::Canvas*>{hiddenUi->getComponent<engine::Canvas>()}));
}

TEST(Canvas, TopLevelCanvasesFollowTheHierarchyAsCanvasesComeGoAndMove) {
  test::UiScene ui;
  engine::Scene& scene = ui.scene;
  // Asks afresh on each call, so every check below sees the hierarchy as it stands after the
  // preceding change.
  const auto top = [&] { return engine::Canvas::topLevel(scene.root()); };
  // Made later but moved in front of the first canvas: hierarchy order, not the order they woke.
  engine::Node* early = scene.createNode("Early");
  auto* earlyCanvas = early->addComponent<engine::Canvas>();
  early->setSiblingIndex(0);
  EXPECT_EQ(top(), (std::vector<engine::Canvas*>{earlyCanvas, ui.canvas}));
  // Added under an inactive node: counted once the node shows.
  engine::Node* later = scene.createNode("Later");
  later->setActive(false);
  auto* laterCanvas = later->addComponent<engine::Canvas>();
  EXPECT_EQ(top(), (std::vector<engine::Canvas*>{earlyCanvas, ui.canvas}));
  later->setActive(true);
  EXPECT_EQ(top(), (std::vector<engine::Canvas*>{earlyCanvas, ui.canvas, laterCanvas}));
  // Moved inside another canvas: nested; out again at the root's end: last.
  early->setParent(&ui.canvas->node());
  EXPECT_EQ(top(), (std::vector<engine::Canvas*>{ui.canvas, laterCanvas}));
  early->setParent(nullptr);
  EXPECT_EQ(top(), (std::vector<engine::Canvas*>{ui.canvas, laterCanvas, earlyCanvas}));
  // A canvas destroyed at once, at the end of the frame, or put away on a shelf and brought back.
  scene.destroyImmediate(*earlyCanvas);
  EXPECT_EQ(top(), (std::vector<engine::Canvas*>{ui.canvas, laterCanvas}));
  // Unlike the immediate form, this takes effect by the end of the frame, so a frame has to run
  // before the list is checked.
  scene.destroy(*later);
  ui.frame();
  EXPECT_EQ(top(), (std::vector<engine::Canvas*>{ui.canvas}));
  engine::Node* shelf = scene.createNode("Shelf");
  shelf->setActive(false);
  // The canvas is kept alive under the inactive shelf rather than destroyed, which is why
  // ui.canvas may still be used to revive it.
  scene.retireImmediate(ui.canvas->node(), *shelf);
  EXPECT_TRUE(top().empty());
  scene.revive(ui.canvas->node(), scene.root());
  EXPECT_EQ(top(), (std::vector<engine::Canvas*>{ui.canvas}));
  // From a canvas's own node: that canvas.
  EXPECT_EQ(engine::Canvas::topLevel(ui.canvas->node()), (std::vector<engine::Canvas*>{ui.canvas}));
}

TEST(Canvas, KeepsFittingItsRootAfterTheRootRectangleIsReplaced) {
  test::UiScene ui;
  engine::Node& root = ui.canvas->node();
  // The first resize and frame let the canvas fit the original rectangle before it is replaced. A
  // canvas that held on to that first rectangle would then fail to size the new one.
  ui.scene.input().setScreenSize(540, 960);
  ui.scene.runFrame(1.0f / 60);
  ui.scene.destroyImmediate(*root.getComponent<engine::RectTransform>());
  auto* fresh = root.addComponent<engine::RectTransform>();
  ui.scene.input().setScreenSize(1080, 1080);
  ui.scene.runFrame(1.0f / 60);
  EXPECT_EQ(root.getComponent<engine::RectTransform>(), fresh);
  // The square screen gives a scale of 0.5625 and so a root of 1920 by 1920, different from the
  // 1080 by 1920 of the earlier frame; the new rectangle can only match if it was fitted after the
  // replacement.
  EXPECT_EQ(fresh->sizeDelta(), ui.canvas->sizeFor(1080, 1080));
}
