// An inert subtree takes presses without acting on them: a leaving screen must not be tapped twice.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/InertUI.h"
#include "engine/ui/PointerEvent.h"
#include "support/UiScene.h"

namespace {

// Counts presses that reach the node's components, apart from whether the button turns them into
// clicks.
struct PointerCount : engine::Component {
  int presses = 0;
  void onPointerDown(const engine::PointerEvent&) override { ++presses; }
};

// Members are initialised in the order written, each using the ones above it, so that order must
// stay. The listener captures this, so a Panel must not be copied or moved.
struct Panel {
  test::UiScene ui;
  engine::Node* panel = ui.image("Panel", 0, 0, 1080, 1920);
  engine::Node* buttonNode = ui.image("Button", 100, 100, 300, 200, panel);
  engine::Button* button = buttonNode->addComponent<engine::Button>();
  PointerCount* pointer = buttonNode->addComponent<PointerCount>();
  int clicks = 0;
  Panel() { button->addListener([this] { ++clicks; }); }
};

}  // namespace

TEST(InertUI, APressOnAnInertPanelIsTakenButReachesNoControl) {
  Panel p;
  p.ui.tap({200, 200});
  EXPECT_EQ(p.clicks, 1);

  auto* inert = p.panel->addComponent<engine::InertUI>();
  p.ui.tap({200, 200});
  // Both counts stay at 1 from the first tap, although this tap hit the same spot.
  EXPECT_EQ(p.clicks, 1);
  EXPECT_EQ(p.pointer->presses, 1);
  EXPECT_TRUE(p.ui.events->pressBeganOnUI());  // the world behind does not get it either
  // The component sits on the parent panel, so covers has to look above the button's own node.
  EXPECT_TRUE(engine::InertUI::covers(*p.buttonNode));

  inert->setEnabled(false);
  EXPECT_FALSE(engine::InertUI::covers(*p.buttonNode));
  p.ui.tap({200, 200});
  EXPECT_EQ(p.clicks, 2);
  EXPECT_EQ(p.pointer->presses, 2);
}

TEST(InertUI, AButtonPressedBeforeThePanelTurnsInertDoesNotClickOnRelease) {
  Panel p;
  p.ui.press({200, 200});
  // Added between press and release, so the button has to notice the change at the release.
  p.panel->addComponent<engine::InertUI>();
  p.ui.release({200, 200});
  EXPECT_EQ(p.clicks, 0);
}
