// The tweened UI element and the records it plays: ids, launches, kills, chains and the designer
// errors, on records written in code.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tween/TweenRig.h"

using namespace tween_test;

namespace {

// Counts completions through a record's launch list: each completion launches an inert marker
// (a None record whose start effect activates a node we can watch).
struct Marker {
  engine::Node* node;
  Infos record(TweenRig& rig) {
    node = rig.ui.scene.createNode("Marker", &rig.ui.canvas->node());
    node->addComponent<engine::RectTransform>();
    node->setActive(false);
    Infos r;
    r.type = Type::None;
    r.TargetRectTransform = engine::Ref<engine::RectTransform>(node->getComponent<engine::RectTransform>());
    r.startEffect = Effect::Active;
    return r;
  }
};

}  // namespace

TEST(MagicUIElement, IdsCarryCategoryElementAndIndexAlsoForNegativeElementIds) {
  for (bool instantiated : {false, true}) {
    TweenRig rig(instantiated);
    rig.element->hideTweens = {rig.move(), rig.move(), rig.move()};
    rig.element->showTweens = {rig.move()};
    rig.activate();
    const int id = rig.element->ID;
    EXPECT_EQ(id < 0, instantiated);
    EXPECT_EQ(rig.element->hideTweens[2].ID, "Hide_" + std::to_string(id) + "_2");
    EXPECT_EQ(rig.element->showTweens[0].ID, rig.element->tweenId(Cat::Show, 0));
    EXPECT_EQ(rig.element->hideTweens[1].Manager.get(), rig.element);

    rig.element->HideAll();
    EXPECT_EQ(rig.tweens().count(), 3);
    rig.element->KillSpecificTween(Cat::Hide, 1);
    EXPECT_EQ(rig.tweens().count(), 2);
    rig.element->KillAllTweensInCat(Cat::Hide);
    EXPECT_EQ(rig.tweens().count(), 0);
    EXPECT_FLOAT_EQ(rig.rect()->anchoredPosition().x, 100);  // killed tweens complete at their end
  }
}

TEST(MagicUIElement, AnIdMatchesTheWrittenFormat) {
  TweenRig rig(true);
  rig.element->ID = -12;
  rig.element->showTweens = {rig.move()};
  rig.activate();
  EXPECT_EQ(rig.element->showTweens[0].ID, "Show_-12_0");
  EXPECT_EQ(rig.element->tweenId(Cat::Hide, 2), "Hide_-12_2");
}

TEST(MagicUIElement, MoveRunsFromStartValuesOnGameTimeAndCompletesWithItsEndEffect) {
  TweenRig rig;
  Infos r = rig.move(0.5f);
  r.scaleStart = {2, 2, 1};
  r.endEffect = Effect::Unactive;
  rig.element->showTweens = {r};
  rig.activate();
  rig.rect()->setAnchoredPosition({40, 40});
  rig.element->ShowAll();
  EXPECT_FLOAT_EQ(rig.rect()->anchoredPosition().x, 0);  // snapped to the start values at launch
  EXPECT_FLOAT_EQ(rig.panel->localScale().x, 2);
  rig.seconds(0.25f);
  EXPECT_NEAR(rig.rect()->anchoredPosition().x, 50, 4);
  rig.seconds(0.3f);
  EXPECT_FLOAT_EQ(rig.rect()->anchoredPosition().x, 100);
  EXPECT_FALSE(rig.panel->activeSelf());
}

TEST(MagicUIElement, RealTimeRecordsPlayAtTimeScaleZeroAndScaledOnesWait) {
  TweenRig rig;
  Infos scaled = rig.move(0.5f);
  Infos real = rig.fade(0.5f);
  real.useTimescale = false;
  real.noStartValues = true;
  real.targetImage = engine::Ref<engine::Image>(rig.image());
  rig.element->showTweens = {scaled, real};
  rig.activate();
  rig.ui.scene.time().setTimeScale(0);
  rig.element->ShowAll();
  rig.seconds(1);
  EXPECT_FLOAT_EQ(rig.rect()->anchoredPosition().x, 0);
  EXPECT_FLOAT_EQ(rig.image()->alpha(), 1);
  rig.ui.scene.time().setTimeScale(1);
  rig.seconds(0.6f);
  EXPECT_FLOAT_EQ(rig.rect()->anchoredPosition().x, 100);
}

TEST(MagicUIElement, AFadeWithThreeTargetsCompletesThreeTimesAndWithNoneNever) {
  TweenRig rig;
  engine::Node* third = rig.ui.element("Third", 0, 0, 10, 10);
  auto* label3d = third->addComponent<engine::TextLabel3D>();
  Infos counter;
  counter.type = Type::None;
  rig.element->eventTweens = {counter};
  Infos fade = rig.fade(0.2f);
  fade.targetImage = engine::Ref<engine::Image>(rig.image());
  fade.TargetText = engine::Ref<engine::Text>(rig.text());
  fade.TargetTextMesh = engine::Ref<engine::TextLabel3D>(label3d);
  fade.launchCategorieTarget = {Cat::Event};
  fade.launchCategorieID = {5};  // out of range: each completion logs once
  Infos empty = rig.fade(0.2f);
  rig.element->showTweens = {fade, empty};
  rig.activate();
  engine::Log::Capture log;
  rig.element->ShowAll();
  EXPECT_EQ(rig.tweens().count(), 3);
  EXPECT_FLOAT_EQ(rig.text()->alpha(), 0);
  rig.seconds(0.3f);
  EXPECT_EQ(log.count("LaunchSpecificTween(Event, 5)"), 3u) << log.text();
  EXPECT_FLOAT_EQ(label3d->alpha(), 1);
  EXPECT_EQ(rig.tweens().count(), 0);
}
