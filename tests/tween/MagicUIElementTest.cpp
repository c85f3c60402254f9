// The tweened UI element and the records it plays: ids, launches, kills, chains and the designer
// errors, on records written in code.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tween/TweenRig.h"

using namespace tween_test;

namespace {

// Counts the completions that reach it: a component on a node that a None record toggles.
struct Counter : engine::Component {
  int enables = 0;
  void onEnable() override { ++enables; }
};

// A None record whose start effect re-activates a watched node (deactivated again each time),
// so every launch of it counts one.
struct Watch {
  engine::Node* node;
  Counter* counter;
  // Ends with the node inactive and the count at zero, whatever enabling happened while the
  // counter was added to an active node.
  explicit Watch(TweenRig& rig, const char* name = "Watch") {
    node = rig.ui.element(name, 0, 0, 10, 10);
    counter = node->addComponent<Counter>();
    node->setActive(false);
    counter->enables = 0;
  }
  Infos record() const {
    Infos r;
    r.type = Type::None;
    r.TargetRectTransform = engine::Ref<engine::RectTransform>(node->getComponent<engine::RectTransform>());
    r.startEffect = Effect::Active;
    // An empty kill list, so that launching the watch doesn't end the tweens under test.
    r.killCategorieTarget = {};
    return r;
  }
  // Returns the count since the last take and arms the watch again. The node stays active until it
  // is taken, so several launches between two takes count as one.
  int take() {
    node->setActive(false);
    const int n = counter->enables;
    counter->enables = 0;
    return n;
  }
};

}  // namespace

TEST(MagicUIElement, IdsCarryCategoryElementAndIndexAlsoForNegativeElementIds) {
  for (bool instantiated : {false, true}) {
    TweenRig rig(instantiated);
    rig.element->hideTweens = {rig.move(), rig.move(), rig.move()};
    rig.element->showTweens = {rig.move()};
    // Activation comes after the lists are filled, because initialisation writes the ID and
    // Manager into the records it finds there.
    rig.activate();
    const int id = rig.element->ID;
    EXPECT_EQ(id < 0, instantiated);
    // For an element with ID 7 the third hide record would be "Hide_7_2"; the index counts from 0.
    EXPECT_EQ(rig.element->hideTweens[2].ID, "Hide_" + std::to_string(id) + "_2");
    EXPECT_EQ(rig.element->showTweens[0].ID, rig.element->tweenId(Cat::Show, 0));
    EXPECT_EQ(rig.element->hideTweens[1].Manager.get(), rig.element);

    rig.element->HideAll();
    EXPECT_EQ(rig.tweens().count(), 3);
    // The three moves are alike except for their index, so dropping from 3 to 2 shows that a kill
    // picks out one record.
    rig.element->KillSpecificTween(Cat::Hide, 1);
    EXPECT_EQ(rig.tweens().count(), 2);
    rig.element->KillAllTweensInCat(Cat::Hide);
    EXPECT_EQ(rig.tweens().count(), 0);
    EXPECT_FLOAT_EQ(rig.rect()->anchoredPosition().x, 100);  // killed tweens complete at their end
  }
}

TEST(MagicUIElement, AnIdMatchesTheWrittenFormat) {
  TweenRig rig(true);
  // Set before activation, so that the record IDs are built from this value.
  rig.element->ID = -12;
  rig.element->showTweens = {rig.move()};
  rig.activate();
  // Written out as literals, since comparing a record's ID with tweenId() would pass for any
  // format the two share.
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
  // Moves the panel away from its start, or the snap back to 0 at launch would not show.
  rig.rect()->setAnchoredPosition({40, 40});
  rig.element->ShowAll();
  EXPECT_FLOAT_EQ(rig.rect()->anchoredPosition().x, 0);  // snapped to the start values at launch
  EXPECT_FLOAT_EQ(rig.panel->localScale().x, 2);
  // Half of the 0.5 s run, so x should be about halfway from 0 to 100.
  rig.seconds(0.25f);
  EXPECT_NEAR(rig.rect()->anchoredPosition().x, 50, 4);
  // 0.25 + 0.3 = 0.55 s is past the end, so the end value and the end effect are both due.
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
  // With game time stopped, the scaled move must stay at its start value for this whole second,
  // which is twice the length of either record.
  rig.seconds(1);
  EXPECT_FLOAT_EQ(rig.rect()->anchoredPosition().x, 0);
  EXPECT_FLOAT_EQ(rig.image()->alpha(), 1);
  // Once time runs again the waiting move finishes within 0.6 s, so it was held back and not lost.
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
  // Gives the event list just index 0, so a launch of index 5 fails and leaves a log line that can
  // be counted.
  rig.element->eventTweens = {counter};
  Infos fade = rig.fade(0.2f);
  fade.targetImage = engine::Ref<engine::Image>(rig.image());
  fade.TargetText = engine::Ref<engine::Text>(rig.text());
  fade.TargetTextMesh = engine::Ref<engine::TextLabel3D>(label3d);
  fade.launchCategorieTarget = {Cat::Event};
  fade.launchCategorieID = {5};  // out of range: each completion logs once
  // Gets no target here, so it adds no tween and no completion: the 3 tweens and 3 log lines below
  // all come from the first fade.
  Infos empty = rig.fade(0.2f);
  rig.element->showTweens = {fade, empty};
  rig.activate();
  engine::Log::Capture log;
  rig.element->ShowAll();
  EXPECT_EQ(rig.tweens().count(), 3);
  // The fade goes from alpha 0 to 1: the text is at 0 right after launch, and the label is at 1
  // after 0.3 s, past the 0.2 s end.
  EXPECT_FLOAT_EQ(rig.text()->alpha(), 0);
  rig.seconds(0.3f);
  EXPECT_EQ(log.count("LaunchSpecificTween(Event, 5)"), 3u) << log.text();
  EXPECT_FLOAT_EQ(label3d->alpha(), 1);
  EXPECT_EQ(rig.tweens().count(), 0);
}

TEST(MagicUIElement, ASelfKillingRecordCompletesItsPreviousRunBeforeTheNewOne) {
  TweenRig rig;
  Watch watch(rig);
  Infos r = rig.move(1);
  // Category Show with index 0 is this record itself, so launching it again first ends its own
  // earlier run.
  r.killCategorieTarget = {Cat::Show};
  r.killCategorieID = {0};
  r.launchCategorieTarget = {Cat::Event};
  r.launchCategorieID = {0};
  rig.element->showTweens = {r};
  rig.element->eventTweens = {watch.record()};
  rig.activate();
  rig.element->LaunchSpecificTween(Cat::Show, 0);
  rig.seconds(0.5f);
  // The first launch found no earlier run to kill, and its own run is only halfway, so nothing has
  // completed yet.
  EXPECT_EQ(watch.take(), 0);
  rig.element->LaunchSpecificTween(Cat::Show, 0);  // the first run completes: its launch list runs
  EXPECT_EQ(watch.take(), 1);
  EXPECT_FLOAT_EQ(rig.rect()->anchoredPosition().x, 0);  // and the new run starts from the start
  EXPECT_EQ(rig.tweens().count(), 1);
  // Longer than the second run's 1 s, so this run completes on its own and launches the watch once
  // more.
  rig.seconds(1.1f);
  EXPECT_EQ(watch.take(), 1);
}

TEST(MagicUIElement, EndlessLoopsNeverCompleteNotEvenWhenKilled) {
  TweenRig rig;
  Watch watch(rig);
  Infos r = rig.move(0.1f);
  // A loopNumber of -1 repeats without end, so the end effect and launch list below must not run.
  r.loopNumber = -1;
  r.loopType = 1;
  r.endEffect = Effect::Delete;
  r.launchCategorieTarget = {Cat::Event};
  r.launchCategorieID = {0};
  Infos once = rig.move(0.1f);
  once.loopNumber = 0;  // plays once, like 1
  once.launchCategorieTarget = {Cat::Event};
  once.launchCategorieID = {0};
  rig.element->idleTweens = {r, once};
  rig.element->eventTweens = {watch.record()};
  rig.activate();
  rig.element->LaunchSpecificTween(Cat::Idle, 0);
  // 2 s is twenty times the 0.1 s length, yet the tween must still be there.
  rig.seconds(2);
  EXPECT_EQ(rig.tweens().count(), 1);
  rig.element->KillAllTweensInCat(Cat::Idle);
  EXPECT_EQ(rig.tweens().count(), 0);
  EXPECT_EQ(watch.take(), 0);
  // A destroyed node may stay until a frame has run, so the check below would prove little without
  // this one.
  rig.ui.frame();
  EXPECT_NE(rig.ui.scene.find("/Canvas/Panel"), nullptr);  // its Delete end effect never ran

  rig.element->LaunchSpecificTween(Cat::Idle, 1);
  // 0.15 s covers one run of 0.1 s, which launches the watch once. The 0.5 s that follow would
  // show any further loop.
  rig.seconds(0.15f);
  EXPECT_EQ(watch.take(), 1);
  rig.seconds(0.5f);
  EXPECT_EQ(watch.take(), 0);
}

TEST(MagicUIElement, UnactiveRecordsAreInertAndNoneRecordsKillThenApplyTheirStartEffect) {
  TweenRig rig;
  Watch watch(rig);
  Infos running = rig.move(1);
  running.launchCategorieTarget = {Cat::Event};
  running.launchCategorieID = {0};
  Infos none;
  none.type = Type::None;
  none.TargetRectTransform = engine::Ref<engine::RectTransform>(rig.rect());
  none.killCategorieTarget = {Cat::Show};
  none.killCategorieID = {0};
  none.startEffect = Effect::Unactive;
  none.endEffect = Effect::Delete;
  // A copy that differs in the Unactive flag alone, so the different outcomes below are due to
  // that flag.
  Infos inert = none;
  inert.Unactive = true;
  rig.element->showTweens = {running};
  rig.element->hideTweens = {inert, none};
  rig.element->eventTweens = {watch.record()};
  rig.activate();
  rig.element->ShowAll();

  rig.element->LaunchSpecificTween(Cat::Hide, 0);
  // Still 1 and the panel still active: the inert record neither killed Show 0 nor applied its
  // start effect.
  EXPECT_EQ(rig.tweens().count(), 1);
  EXPECT_TRUE(rig.panel->activeSelf());

  rig.element->LaunchSpecificTween(Cat::Hide, 1);
  EXPECT_EQ(watch.take(), 1);                            // the kill completed the move first
  EXPECT_FLOAT_EQ(rig.rect()->anchoredPosition().x, 100);
  EXPECT_FALSE(rig.panel->activeSelf());                 // then the start effect
  EXPECT_EQ(rig.tweens().count(), 0);
  // The record's end effect is Delete, so a completion would have removed the panel by now.
  rig.seconds(0.5f);
  EXPECT_NE(rig.ui.scene.find("/Canvas/Panel"), nullptr);  // a None record never completes
}

TEST(MagicUIElement, ShowAllWhileRunningCompletesTheRunAndRestartsFromTheStart) {
  for (bool noStartValues : {false, true}) {
    TweenRig rig;
    Watch watch(rig);
    Infos r = rig.move(1);
    r.noStartValues = noStartValues;
    r.launchCategorieTarget = {Cat::Event};
    r.launchCategorieID = {0};
    rig.element->showTweens = {r};
    rig.element->eventTweens = {watch.record()};
    rig.activate();
    rig.element->ShowAll();
    rig.seconds(0.5f);
    rig.element->ShowAll();
    // The second ShowAll ends the first run halfway through, and that completion launches the
    // watch.
    EXPECT_EQ(watch.take(), 1);
    // The kill leaves x at its end value 100. With start values the new run goes back to 0;
    // without them it sets out from 100.
    EXPECT_FLOAT_EQ(rig.rect()->anchoredPosition().x, noStartValues ? 100 : 0);
    EXPECT_EQ(rig.tweens().count(), 1);
  }
}

TEST(MagicUIElement, EveryActivationRunsKillAndLaunchAtStartInitialisationOnlyTheFirst) {
  TweenRig rig;
  Watch watch(rig);
  Infos pulse = rig.move(1);
  pulse.LaunchAtStart = true;
  pulse.killItselfAtStart = true;
  pulse.launchCategorieTarget = {Cat::Event};
  pulse.launchCategorieID = {0};
  rig.element->idleTweens = {pulse};
  rig.element->eventTweens = {watch.record()};
  // LaunchAtStart starts the move here with no call to IdleAll, hence the one tween below.
  rig.activate();
  EXPECT_TRUE(rig.element->isInit());
  EXPECT_EQ(rig.tweens().count(), 1);
  rig.seconds(0.5f);

  rig.element->idleTweens[0].ID = "renamed";  // Initialisation would write it back
  // Switching the node off and on makes a second activation, halfway through the 1 s run.
  rig.element->node().setActive(false);
  rig.element->node().setActive(true);
  EXPECT_EQ(rig.element->idleTweens[0].ID, "renamed");
  EXPECT_EQ(watch.take(), 1);  // the kill-at-start completed the first run
  EXPECT_EQ(rig.tweens().count(), 1);
  EXPECT_FLOAT_EQ(rig.rect()->anchoredPosition().x, 0);  // and the launch restarted it
}

TEST(MagicUIElement, TwoElementsWithTheSameRecordsNeverDisturbEachOther) {
  TweenRig rig;
  engine::Node* host = rig.ui.scene.createNode("Other", &rig.ui.canvas->node());
  auto* other = host->addComponent<MagicUIElement>();
  engine::Node* otherPanel = rig.ui.image("OtherPanel", 0, 0, 10, 10);
  Infos r = rig.move(1);
  // Assigned before the target changes below. Both records are then Show 0 of their elements, so
  // the element ID is what keeps their tween IDs apart.
  rig.element->showTweens = {r};
  r.TargetRectTransform = engine::Ref<engine::RectTransform>(otherPanel->getComponent<engine::RectTransform>());
  other->showTweens = {r};
  rig.activate();
  other->ShowAll();
  rig.element->ShowAll();
  rig.seconds(0.5f);
  // Restarts this element's run. The other panel must stay at 50, halfway through its 1 s, where a
  // kill would have put it at 100.
  rig.element->ShowAll();
  EXPECT_NEAR(otherPanel->getComponent<engine::RectTransform>()->anchoredPosition().x, 50, 1e-3);
  // One running move for each element: the restarted one and the undisturbed one.
  EXPECT_EQ(rig.tweens().count(), 2);
}

TEST(MagicUIElement, DesignerErrorsLogOneLineAndStopTheOperationThere) {
  TweenRig rig;
  Infos good = rig.move(1);
  Infos shortKills = rig.move(1);
  shortKills.Name = "short kills";
  // Two categories but one ID, so the second kill has no index to go with it.
  shortKills.killCategorieTarget = {Cat::Hide, Cat::Hide};
  shortKills.killCategorieID = {0};
  Infos noTarget = rig.move(1);
  noTarget.TargetRectTransform = {};
  // The faulty record sits between two good ones, to show what happens before it and after it.
  rig.element->showTweens = {good, shortKills, good};
  rig.element->hideTweens = {rig.move(1)};
  rig.element->idleTweens = {noTarget, good};
  rig.activate();

  engine::Log::Capture log;
  // Step by step: the hide move makes 1 tween, the first show move makes 2, and the one valid kill
  // of "short kills" ends the hide move, leaving 1.
  rig.element->HideAll();
  rig.element->ShowAll();
  // The first kill happened, the second failed: no move of its own, nor of the record after it.
  EXPECT_EQ(rig.tweens().count(), 1);
  ASSERT_EQ(log.lines().size(), 1u) << log.text();
  // The line has to lead a designer to the mistake: it names the element's path, the record's ID
  // and the faulty list.
  EXPECT_NE(log.lines()[0].text.find("/Canvas/Element"), std::string::npos) << log.text();
  EXPECT_NE(log.lines()[0].text.find(rig.element->tweenId(Cat::Show, 1)), std::string::npos) << log.text();
  EXPECT_NE(log.lines()[0].text.find("killCategorieID"), std::string::npos) << log.text();

  log.clear();
  // The first idle record has no target and stops the launch, so the good one behind it adds
  // nothing and the count stays at 1.
  rig.element->IdleAll();
  EXPECT_EQ(log.lines().size(), 1u) << log.text();
  EXPECT_TRUE(log.contains("TargetRectTransform")) << log.text();
  EXPECT_EQ(rig.tweens().count(), 1);

  log.clear();
  // An empty list and a negative index are both out of range; each call returns false and logs one
  // line.
  EXPECT_FALSE(rig.element->LaunchSpecificTween(Cat::Event, 0));
  EXPECT_FALSE(rig.element->LaunchSpecificTween(Cat::Show, -1));
  EXPECT_EQ(log.lines().size(), 2u) << log.text();
}

TEST(MagicUIElement, DestroyingTheElementCompletesItsTweensAndTheirDeleteEffects) {
  TweenRig rig;
  Infos r = rig.move(1);
  r.endEffect = Effect::Delete;
  rig.element->hideTweens = {r};
  rig.activate();
  rig.element->HideAll();
  // The panel is a node of its own beside the element, so its removal comes from the tween's
  // Delete effect and shows that the tween was completed, not dropped.
  rig.ui.scene.destroy(rig.element->node());
  rig.ui.frame();
  EXPECT_EQ(rig.ui.scene.find("/Canvas/Element"), nullptr);
  EXPECT_EQ(rig.ui.scene.find("/Canvas/Panel"), nullptr);
  EXPECT_EQ(rig.tweens().count(), 0);
}

// Chains that re-enter the element from inside its own kills and launches: every completion
// launches the next record, kills its own category, and a destroy lands in the middle. Run
// under the address sanitizer, this holds no reference into a list across a nested call.
TEST(MagicUIElement, ReentrantChainsOfKillsAndLaunchesAreSafe) {
  TweenRig rig;
  Watch watch(rig);
  std::vector<Infos> show;
  for (int i = 0; i < 4; ++i) {
    Infos r = rig.move(0.2f);
    r.killCategorieTarget = {Cat::Show, Cat::Hide};
    // The kills form a ring: record 0 kills 1, 1 kills 2, 2 kills 3 and 3 kills 0. Each also kills
    // Hide 0.
    r.killCategorieID = {(i + 1) % 4, 0};
    // A completed show record launches the hide fade, then the watch.
    r.launchCategorieTarget = {Cat::Hide, Cat::Event};
    r.launchCategorieID = {0, 0};
    show.push_back(r);
  }
  Infos hide = rig.fade(0.2f);
  hide.targetImage = engine::Ref<engine::Image>(rig.image());
  hide.TargetText = engine::Ref<engine::Text>(rig.text());
  // The hide fade kills Show 3 in turn, so the two lists reach into each other.
  hide.killCategorieTarget = {Cat::Show};
  hide.killCategorieID = {3};
  rig.element->showTweens = show;
  rig.element->hideTweens = {hide};
  rig.element->eventTweens = {watch.record()};
  rig.activate();
  for (int round = 0; round < 5; ++round) {
    rig.element->ShowAll();
    rig.element->HideAll();
    // Half of the 0.2 s durations, so the next round meets tweens that are still running.
    rig.seconds(0.1f);
  }
  // The watch wasn't taken during the rounds, so all its launches up to here count as one.
  EXPECT_EQ(watch.take(), 1);  // completions reached the event list
  rig.seconds(1);
  rig.element->ShowAll();
  // Destroys the element straight after a launch, while its tweens run; the completions this
  // brings about must leave no tween behind.
  rig.ui.scene.destroy(rig.element->node());
  rig.ui.frame();
  rig.seconds(1);
  EXPECT_EQ(rig.tweens().count(), 0);
}
