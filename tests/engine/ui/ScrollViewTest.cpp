#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "support/PainterLog.h"
#include "support/UiScene.h"

using engine::Node;
using engine::RectTransform;
using engine::ScrollView;
using engine::Vec2;

namespace {

// A 400 x 600 list at (100, 600)-(500, 1200) with ten 113-unit rows hanging from its top.
struct FlagList : testing::Test {
  test::UiScene ui;
  Node* list = ui.image("List", 100, 600, 400, 600);
  ScrollView* scroll = list->addComponent<ScrollView>();
  RectTransform* content = nullptr;
  std::vector<int> clicked;

  void SetUp() override {
    Node* c = ui.scene.createNode("Content", list);
    content = c->addComponent<RectTransform>();
    content->setAnchors({0, 1}, {1, 1});
    content->setPivot({.5f, 1});
    content->setAnchoredPosition({0, 0});
    setRows(10);
    scroll->setContent(content);
  }
  void setRows(int rows) {
    while (content->node().childCount() < rows) {
      const int i = content->node().childCount();
      Node* row = ui.image("Row" + std::to_string(i), 0, 0, 400, 113, &content->node());
      auto* rt = row->getComponent<RectTransform>();
      rt->setAnchors({0, 1}, {0, 1});
      rt->setPivot({0, 1});
      rt->setAnchoredPosition({0, -113.0f * i});
      row->addComponent<engine::Button>()->addListener([this, i] { clicked.push_back(i); });
    }
    content->setSizeDelta({0, 113.0f * rows});
  }
  float offset() const { return content->anchoredPosition().y; }
  void drag(Vec2 from, Vec2 to) {
    ui.press(from);
    ui.moveTo((from + to) / 2.0f);
    ui.moveTo(to);
    ui.release(to);
  }
};

}  // namespace

TEST_F(FlagList, DragMovesTheContentWithinItsLimits) {
  drag({300, 700}, {300, 900});
  EXPECT_FLOAT_EQ(offset(), 200);
  drag({300, 700}, {300, 1190});  // past the end: the last row rests on the bottom
  EXPECT_FLOAT_EQ(offset(), 1130 - 600);
  drag({300, 1100}, {300, 610});
  EXPECT_FLOAT_EQ(offset(), 40);
  drag({300, 700}, {300, 1150});
  drag({300, 1150}, {300, 610});
  drag({300, 1150}, {300, 610});  // past the top
  EXPECT_FLOAT_EQ(offset(), 0);
  drag({150, 700}, {450, 900});  // horizontal movement is off by default
  EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0);
  EXPECT_TRUE(clicked.empty());  // a drag that starts on a row never clicks it
}

TEST_F(FlagList, DragOnAHalfSizeScreenMovesByCanvasUnits) {
  ui.scene.input().setScreenSize(540, 960);
  drag({150, 350}, {150, 450});  // 100 pixels are 200 units
  EXPECT_FLOAT_EQ(offset(), 200);
}

TEST_F(FlagList, TapWithoutMovingClicksTheRowUnderThePointer) {
  drag({300, 900}, {300, 1013});  // scroll by one row
  ui.tap({300, 1150});
  ui.press({300, 1150});
  ui.moveTo({300, 1160});  // a small wobble stays a tap
  ui.release({300, 1160});
  EXPECT_EQ(clicked, (std::vector<int>{1, 1}));
}

TEST_F(FlagList, WheelScrollsTheListUnderThePointer) {
  scroll->setWheelStep(100);
  ui.scene.input().pointerMove({300, 900});
  ui.scene.input().wheel({0, -1});  // towards the user: further down the list
  ui.frame();
  EXPECT_FLOAT_EQ(offset(), 100);
  ui.scene.input().wheel({0, 3});
  ui.frame();
  EXPECT_FLOAT_EQ(offset(), 0);
  ui.scene.input().wheel({0, -20});
  ui.frame();
  EXPECT_FLOAT_EQ(offset(), 530);
  ui.scene.input().pointerMove({800, 300});  // not over the list
  ui.scene.input().wheel({0, 2});
  ui.frame();
  EXPECT_FLOAT_EQ(offset(), 530);
}

TEST_F(FlagList, ShortContentSticksToTheTopAndResizedContentIsClampedAgain) {
  content->node().child(9)->setActive(false);
  content->setSizeDelta({0, 300});
  drag({300, 1100}, {300, 700});
  drag({300, 700}, {300, 1100});
  EXPECT_FLOAT_EQ(offset(), 0);
  content->setAnchoredPosition({0, -50});
  ui.frame();
  EXPECT_FLOAT_EQ(offset(), 0);

  content->setSizeDelta({0, 1130});
  drag({300, 700}, {300, 1190});
  drag({300, 700}, {300, 1190});
  EXPECT_FLOAT_EQ(offset(), 530);
  content->setSizeDelta({0, 800});  // fewer rows: the end comes closer
  ui.frame();
  EXPECT_FLOAT_EQ(offset(), 200);
}

TEST_F(FlagList, RowsOutsideTheViewportAreClippedAndCatchNothing) {
  // Row 8 hangs at y 70..183, below the list's bottom edge at 600.
  EXPECT_TRUE(ui.events->raycastAll({300, 100}).empty());
  ASSERT_FALSE(ui.events->raycastAll({300, 650}).empty());
  EXPECT_EQ(ui.events->raycastAll({300, 650}).front().node->name(), "Row4");

  test::PainterLog painter;
  ui.canvas->draw(painter);
  ASSERT_GE(painter.calls.size(), 3u);
  EXPECT_EQ(painter.calls[1].kind, test::PainterLog::Kind::PushClip);
  EXPECT_FLOAT_EQ(painter.calls[1].box.y, 1920 - 1200);
  EXPECT_FLOAT_EQ(painter.calls[1].box.h, 600);
  EXPECT_EQ(painter.calls.back().kind, test::PainterLog::Kind::PopClip);
  // Only the list's background and the six rows that reach into the viewport are drawn.
  EXPECT_EQ(std::count_if(painter.calls.begin(), painter.calls.end(),
                          [](const auto& c) { return c.kind == test::PainterLog::Kind::Geometry; }),
            7);
}

TEST(ScrollView, HorizontalListClampsToItsLeftAndRightEnds) {
  test::UiScene ui;
  Node* strip = ui.image("Strip", 0, 0, 500, 200);
  auto* scroll = strip->addComponent<ScrollView>();
  scroll->setHorizontal(true);
  scroll->setVertical(false);
  auto* content = ui.element("Content", 0, 0, 1200, 200, strip)->getComponent<RectTransform>();
  scroll->setContent(content);
  scroll->scrollBy({-300, 50});
  EXPECT_EQ(content->anchoredPosition(), Vec2(-300, 0));
  scroll->scrollBy({-1000, 0});
  EXPECT_EQ(content->anchoredPosition(), Vec2(-700, 0));  // the right ends meet
  scroll->scrollBy({2000, 0});
  EXPECT_EQ(content->anchoredPosition(), Vec2(0, 0));
  content->setSizeDelta({300, 200});  // narrower than the strip: held at the left
  content->setAnchoredPosition({120, 0});
  scroll->clampContent();
  EXPECT_EQ(content->anchoredPosition(), Vec2(0, 0));
}
