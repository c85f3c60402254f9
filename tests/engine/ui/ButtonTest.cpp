#include <gtest/gtest.h>

#include <algorithm>

#include "engine/motion/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "support/UiScene.h"

using engine::Button;
using engine::Color;
using engine::Node;

namespace {

struct Buttons : testing::Test {
  test::UiScene ui;
  Node* a = ui.image("A", 0, 0, 200, 200);
  Node* b = ui.image("B", 300, 0, 200, 200);
  Button* buttonA = a->addComponent<Button>();
  Button* buttonB = b->addComponent<Button>();
  std::vector<std::string> log;

  void SetUp() override {
    buttonA->addListener([this] { log.push_back("A"); });
    buttonB->addListener([this] { log.push_back("B"); });
  }
};

}  // namespace

TEST_F(Buttons, TapClicksListenersInOrderAndRemovedOnesStayQuiet) {
  const int second = buttonA->addListener([this] { log.push_back("A2"); });
  ui.tap({100, 100});
  EXPECT_EQ(log, (std::vector<std::string>{"A", "A2"}));
  buttonA->removeListener(second);
  ui.tap({100, 100});
  EXPECT_EQ(log, (std::vector<std::string>{"A", "A2", "A"}));
  // A press and release within one frame is a click as well.
  ui.scene.input().pointerDown({400, 100});
  ui.scene.input().pointerUp({400, 100});
  ui.frame();
  EXPECT_EQ(log.back(), "B");
}

TEST_F(Buttons, ClickNeedsPressAndReleaseOverTheSameInteractableButton) {
  ui.press({100, 100});
  ui.release({400, 100});  // pressed on A, released on B
  ui.press({400, 100});
  ui.release({700, 700});  // released over nothing
  EXPECT_TRUE(log.empty());

  ui.press({100, 100});
  ui.moveTo({700, 700});
  ui.moveTo({150, 150});  // back over A before the release
  ui.release({150, 150});
  EXPECT_EQ(log, (std::vector<std::string>{"A"}));

  buttonA->setInteractable(false);
  ui.tap({100, 100});
  ui.press({100, 100});
  buttonA->setInteractable(true);  // made interactable only after the press
  ui.release({100, 100});
  EXPECT_EQ(log, (std::vector<std::string>{"A"}));

  ui.press({100, 100});
  a->setActive(false);
  a->setActive(true);
  ui.release({100, 100});  // hidden in between: the press was lost
  EXPECT_EQ(log, (std::vector<std::string>{"A"}));
}

TEST_F(Buttons, ListenersChangedDuringAClickApplyFromTheNextOne) {
  buttonA->addListener([this] { buttonA->addListener([this] { log.push_back("late"); }); });
  buttonA->addListener([this] { buttonA->removeAllListeners(); });
  ui.tap({100, 100});
  EXPECT_EQ(log, (std::vector<std::string>{"A"}));
  EXPECT_EQ(buttonA->listenerCount(), 0);
}

TEST_F(Buttons, StatesShowAsTintsOfTheTargetImage) {
  auto* image = a->getComponent<engine::Image>();
  image->setColor({1, 0.5f, 0, 1});
  const Color pressed{0.5f, 0.5f, 0.5f, 1}, disabled{1, 1, 1, 0.25f};
  buttonA->setPressedColor(pressed);
  buttonA->setDisabledColor(disabled);
  EXPECT_EQ(image->tint(), (Color{1, 1, 1, 1}));
  ui.press({100, 100});
  EXPECT_EQ(image->tint(), pressed);
  EXPECT_EQ(image->drawnColor(), (Color{0.5f, 0.25f, 0, 1}));
  ui.moveTo({700, 700});
  EXPECT_EQ(image->tint(), (Color{1, 1, 1, 1}));  // held, but no longer over the button
  ui.moveTo({100, 100});
  EXPECT_EQ(image->tint(), pressed);
  ui.release({100, 100});
  EXPECT_EQ(image->tint(), (Color{1, 1, 1, 1}));
  buttonA->setInteractable(false);
  EXPECT_EQ(image->tint(), disabled);
  EXPECT_EQ(image->color(), (Color{1, 0.5f, 0, 1}));  // the colour itself is left to tweens

  // Disabled, the label and icons on it fade as well; enabled again, they are plain.
  auto* label = ui.scene.createNode("Label", a)->addComponent<engine::Text>();
  auto* badge = ui.image("Badge", 0, 0, 10, 10, a)->getComponent<engine::Image>();
  buttonA->setDisabledContentColor({1, 1, 1, 0.4f});
  EXPECT_EQ(label->tint(), (Color{1, 1, 1, 0.4f}));
  EXPECT_EQ(badge->drawnColor().a, 0.4f);
  buttonA->setInteractable(true);
  EXPECT_EQ(label->tint(), (Color{}));
  EXPECT_EQ(badge->tint(), (Color{}));
  buttonA->setInteractable(false);

  // Another target takes over the tint; the old one goes back to plain.
  auto* icon = ui.image("Icon", 0, 0, 10, 10, a)->getComponent<engine::Image>();
  buttonA->setTargetGraphic(icon);
  EXPECT_EQ(icon->tint(), disabled);
  EXPECT_EQ(image->tint(), (Color{1, 1, 1, 1}));
}

TEST_F(Buttons, TheSpringFollowsAScaleTweenInsteadOfUndoingIt) {
  // A tap that closes its screen: the screen's exit shrinks the button while it springs back.
  ui.tap({100, 100});
  auto& tweens = ui.scene.system<engine::TweenManager>();
  tweens.scale(*a, {0, 0, 1}, 0.1f);
  for (int i = 0; i < 30; ++i) ui.frame();
  EXPECT_EQ(tweens.count(), 0);
  EXPECT_EQ(a->localScale(), engine::Vec3(0, 0, 1)) << "left where the tween put it";
}

TEST_F(Buttons, PressOnAChildOfTheButtonCounts) {
  ui.image("Icon", 50, 50, 50, 50, a);
  ui.tap({60, 60});
  EXPECT_EQ(log, (std::vector<std::string>{"A"}));
}

TEST_F(Buttons, APressShrinksTheButtonAndTheReleaseSpringsItBackToItsOwnScale) {
  a->setLocalScale({2, 2, 1});  // a button scaled by its screen's layout keeps that scale
  ui.press({100, 100});
  for (int i = 0; i < 12; ++i) ui.frame();  // 0.2 s held
  EXPECT_NEAR(a->localScale().x, 2 * buttonA->pressedScale(), 0.01f);
  EXPECT_FLOAT_EQ(b->localScale().x, 1) << "the other button is untouched";
  ui.release({100, 100});
  float largest = 0;
  for (int i = 0; i < 60; ++i) {
    ui.frame();
    largest = std::max(largest, a->localScale().x);
  }
  EXPECT_GT(largest, 2.0f) << "it overshoots a little on the way back";
  EXPECT_LT(largest, 2.2f);
  EXPECT_EQ(a->localScale(), engine::Vec3(2, 2, 1)) << "and settles exactly where it was";

  // Hidden mid-press, it is back at its size at once; a pressed scale of 1 keeps the size.
  ui.press({100, 100});
  ui.frame();
  a->setActive(false);
  EXPECT_EQ(a->localScale(), engine::Vec3(2, 2, 1));
  a->setActive(true);
  buttonA->setPressedScale(1);
  ui.press({100, 100});
  ui.frame();
  EXPECT_EQ(a->localScale(), engine::Vec3(2, 2, 1));
}

TEST_F(Buttons, APressOnADisabledButtonNeitherShrinksNorSoundsNorActs) {
  int observed = 0;
  Button::setClickObserver([&](Button&) { ++observed; });
  buttonA->setInteractable(false);
  ui.press({100, 100});
  for (int i = 0; i < 12; ++i) ui.frame();
  EXPECT_FALSE(buttonA->pressed());
  EXPECT_FLOAT_EQ(buttonA->pressFactor(), 1) << "no press animation";
  EXPECT_EQ(a->localScale(), engine::Vec3(1, 1, 1));
  ui.release({100, 100});
  buttonA->click();  // nor from code
  EXPECT_EQ(observed, 0) << "no click sound";
  EXPECT_TRUE(log.empty()) << "no action";

  buttonA->setInteractable(true);  // a video loaded: the same press now counts
  ui.tap({100, 100});
  EXPECT_EQ(observed, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"A"}));
  Button::setClickObserver(nullptr);
}
