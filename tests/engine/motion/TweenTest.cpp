/*
 * Plays tweens by running whole scene frames of 1/60 s and checks values, callbacks and the
 * manager's bookkeeping. A tween is made through the scene's TweenManager, configured by chained
 * setters, and then advanced by runFrame until it completes, is killed or loses its target. Later
 * access goes by id, by handle or by target, because the manager removes a finished tween and may
 * reuse its slot. Table-driven tests build a new Scene for each case, so that nothing carries
 * over. Many cases set a linear ease, which lets expected values be worked out as simple
 * fractions.
 */
#include "engine/motion/Tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/motion/TweenManager.h"
#include "engine/render/Graphic.h"
#include "engine/ui/RectTransform.h"

using engine::Ease;
using engine::LoopType;
using engine::Node;
using engine::Quat;
using engine::RotateMode;
using engine::Space;
using engine::Tween;
using engine::TweenHandle;
using engine::Vec2;
using engine::Vec3;

namespace {

// Durations in these tests turn into frame counts through this step: 0.25 s is 15 frames and 0.6 s
// is 36.
constexpr float kFrame = 1.0f / 60;

class TweenTest : public ::testing::Test {
 protected:
  void frames(int n) {
    for (int i = 0; i < n; ++i) scene.runFrame(kFrame);
  }
  // Runs whole frames covering `seconds`.
  void run(float seconds) { frames(static_cast<int>(std::lround(seconds * 60))); }

  // A float that lives as long as the test, tweened through a getter and setter.
  Tween& tweenValue(float& value, float to, float duration) {
    // Both lambdas hold a reference, so the float must still exist whenever the manager updates or
    // completes this tween.
    return tweens.tweenFloat([&value] { return value; }, [&value](float v) { value = v; }, to, duration);
  }

  engine::Scene scene;
  // Initialised from scene, so it must be declared after it.
  engine::TweenManager& tweens = scene.system<engine::TweenManager>();
};

// Used in failure messages, where angles are easier to read than quaternion components.
std::string describe(Quat q) {
  const Vec3 e = engine::eulerFromQuat(q);
  return "euler (" + std::to_string(e.x) + ", " + std::to_string(e.y) + ", " + std::to_string(e.z) + ")";
}

// A quaternion and its negative describe the same rotation, hence the absolute value. The dot
// product is the cosine of half the angle between the two, so this limit accepts a difference of
// about half a degree.
bool sameRotation(Quat a, Quat b) { return std::abs(glm::dot(glm::normalize(a), glm::normalize(b))) > 1 - 1e-5f; }

TEST_F(TweenTest, EveryKindOfTargetPlaysFromItsCurrentValueToTheEnd) {
  // Each case puts its target at 2, starts a linear 1 s tween to 10 and reads the value back.
  struct Case {
    const char* name;
    // Builds the target in the given scene, stores the new tween through the second parameter and
    // returns a function that reads the animated value.
    std::function<std::function<float()>(engine::Scene&, Tween*&)> start;
  };
  const Case cases[] = {
      {"world position",
       [](engine::Scene& s, Tween*& t) {
         // The parent's offset makes world and local coordinates differ. World x = 10 is local x =
         // 5 here, so a tween that mixed the two up would miss the expected values.
         Node* parent = s.createNode("parent");
         parent->setPosition({5, 0, 0});
         Node* n = s.createNode("n", parent);
         n->setPosition({2, 1, 0});
         t = &s.system<engine::TweenManager>().move(*n, {10, 1, 0}, 1);
         return std::function<float()>([n] { return n->position().x; });
       }},
      {"local position",
       [](engine::Scene& s, Tween*& t) {
         Node* parent = s.createNode("parent");
         parent->setPosition({5, 0, 0});
         Node* n = s.createNode("n", parent);
         // Local 2 is world 7 under this parent, so starting from the world position would give a
         // wrong midpoint.
         n->setLocalPosition({2, 0, 0});
         t = &s.system<engine::TweenManager>().move(*n, {10, 0, 0}, 1, Space::Local);
         return std::function<float()>([n] { return n->localPosition().x; });
       }},
      {"world y",
       [](engine::Scene& s, Tween*& t) {
         Node* n = s.createNode("n");
         n->setPosition({0, 2, 0});
         t = &s.system<engine::TweenManager>().moveY(*n, 10, 1);
         return std::function<float()>([n] { return n->position().y; });
       }},
      {"anchored position",
       [](engine::Scene& s, Tween*& t) {
         auto* rect = s.createNode("ui")->addComponent<engine::RectTransform>();
         rect->setAnchoredPosition({2, 2});
         t = &s.system<engine::TweenManager>().moveAnchored(*rect, {10, 10}, 1);
         return std::function<float()>([rect] { return rect->anchoredPosition().y; });
       }},
      {"scale",
       [](engine::Scene& s, Tween*& t) {
         Node* n = s.createNode("n");
         n->setLocalScale({2, 2, 2});
         t = &s.system<engine::TweenManager>().scale(*n, {10, 10, 10}, 1);
         return std::function<float()>([n] { return n->localScale().z; });
       }},
      {"alpha",
       [](engine::Scene& s, Tween*& t) {
         auto* image = s.createNode("image")->addComponent<engine::Graphic>();
         // An alpha of 2 lies outside the usual range but lets this case use the same 2 to 10
         // numbers as the others.
         image->setColor({0.2f, 0.4f, 0.6f, 2});
         t = &s.system<engine::TweenManager>().fade(*image, 10, 1);
         return std::function<float()>([image] { return image->alpha(); });
       }},
      {"float",
       [](engine::Scene& s, Tween*& t) {
         // Shared between the tween's lambdas and the returned reader, so the float outlives this
         // function and can still be read after the tween is removed.
         auto value = std::make_shared<float>(2);
         t = &s.system<engine::TweenManager>().tweenFloat([value] { return *value; }, [value](float v) { *value = v; },
                                                          10, 1);
         return std::function<float()>([value] { return *value; });
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Scene s;
    Tween* t = nullptr;
    auto read = c.start(s, t);
    int completions = 0;
    t->setEase(Ease::Linear).onComplete([&] { ++completions; });
    // 30 frames are half of the 1 s play: 2 + 8 x 0.5 = 6.
    for (int i = 0; i < 30; ++i) s.runFrame(kFrame);
    EXPECT_NEAR(read(), 6, 1e-3f);
    EXPECT_EQ(s.system<engine::TweenManager>().count(), 1);
    // 70 frames in all go past the end, so the value must stop at the target and the completion
    // must not repeat.
    for (int i = 0; i < 40; ++i) s.runFrame(kFrame);
    // An exact comparison: the last step has to land on the end value itself, without rounding
    // left over from adding up frames.
    EXPECT_EQ(read(), 10);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(s.system<engine::TweenManager>().count(), 0);
  }
}

TEST_F(TweenTest, FadeChangesOnlyTheAlpha) {
  auto* label = scene.createNode("label")->addComponent<engine::Graphic>();
  label->setColor({0.2f, 0.4f, 0.6f, 1});
  tweens.fade(*label, 0, 0.5f);
  // Runs twice the fade's length. The comparison that follows covers all four channels, so a fade
  // that touched red, green or blue would fail too.
  run(1);
  EXPECT_EQ(label->color(), (engine::Color{0.2f, 0.4f, 0.6f, 0}));
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  float value = 0;
  tweenValue(value, 1, 1);
  run(0.5f);
  // Out-quad at the halfway point is 1 - 0.5 x 0.5 = 0.75, where a linear ease would give 0.5.
  EXPECT_NEAR(value, 0.75f, 1e-3f);
}

TEST_F(TweenTest, YOnlyLeavesXAndZToOthers) {
  Node* bubble = scene.createNode("bubble");
  bubble->setPosition({0, 0, 4});
  tweens.moveY(*bubble, 3, 0.5f);
  // The sideways push adds 0.1 in each of 60 frames, 6 in all. A tween that wrote back the x it
  // started with would wipe out those steps while it plays, during the first 30 frames.
  for (int i = 0; i < 60; ++i) {
    Vec3 p = bubble->position();
    bubble->setPosition({p.x + 0.1f, p.y, p.z});  // something else moves it sideways meanwhile
    frames(1);
  }
  EXPECT_NEAR(bubble->position().x, 6, 1e-3f);
  EXPECT_EQ(bubble->position().y, 3);
  EXPECT_EQ(bubble->position().z, 4);
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsTakenWhenItEnds) {
  float value = 0;
  int updates = 0;
  tweenValue(value, 10, 0.5f).setEase(Ease::Linear).setDelay(0.5f).onUpdate([&] { ++updates; });
  run(0.25f);
  // The update callback stays silent during the delay.
  EXPECT_EQ(updates, 0);
  value = 4;  // changed during the delay: the tween starts from here
  run(0.5f);  // 0.25 s into the play
  // Half of the way from 4 to 10 is 7. One frame moves the value by 0.2, so the tolerance is tight
  // enough to notice a start that is a frame off.
  EXPECT_NEAR(value, 7, 0.05f);
  run(0.5f);
  EXPECT_EQ(value, 10);
}

TEST_F(TweenTest, LoopTypesGiveTheirValuesAndCompleteAfterTheLastPlay) {
  // 0 to 10, linear, 0.6 s per play; sampled a quarter into the second play.
  struct Case {
    LoopType type;
    int count;
    // At 0.75 s the second play is 0.15 s of 0.6 s old, a quarter. Restart gives 2.5, yoyo runs
    // back from 10 to 7.5, and incremental adds to the first play's 10 to give 12.5. A count of 0
    // or 1 is over by then and rests at 10.
    float secondPlayQuarter;
    float final;
    int plays;
  };
  const Case cases[] = {
      {LoopType::Restart, 3, 2.5f, 10, 3},    {LoopType::Yoyo, 3, 7.5f, 10, 3},
      {LoopType::Yoyo, 2, 7.5f, 0, 2},        {LoopType::Incremental, 3, 12.5f, 30, 3},
      {LoopType::Restart, 0, 10, 10, 1},      {LoopType::Incremental, 1, 10, 10, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << static_cast<int>(c.type) << " count " << c.count);
    engine::Scene s;
    float value = 0;
    int completions = 0;
    s.system<engine::TweenManager>()
        .tweenFloat([&] { return value; }, [&](float v) { value = v; }, 10, 0.6f)
        .setEase(Ease::Linear)
        .setLoops(c.count, c.type)
        .onComplete([&] { ++completions; });
    for (int i = 0; i < 45; ++i) s.runFrame(kFrame);  // 0.75 s
    EXPECT_NEAR(value, c.secondPlayQuarter, 1e-3f);
    // One play is 36 frames, so three plays end at frame 108. Checking three frames before and
    // three after leaves room for rounding in the summed frame times.
    const int endFrame = c.plays * 36;
    for (int i = 45; i < endFrame - 3; ++i) s.runFrame(kFrame);
    // Cases with a single play ended at frame 36, before the sample at 45, so they have completed
    // already and the loop above does not run for them.
    EXPECT_EQ(completions, c.plays > 1 ? 0 : 1);
    for (int i = 0; i < 6; ++i) s.runFrame(kFrame);
    EXPECT_EQ(value, c.final);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(s.system<engine::TweenManager>().count(), 0);
  }
}

TEST_F(TweenTest, KillByIdWithOrWithoutCompleting) {
  // 0 to 10, linear, 0.6 s per play, killed 0.75 s in (a quarter into the second play).
  struct Case {
    LoopType type;
    int count;
    bool complete;
    float valueAfterKill;
    int completions;
  };
  const Case cases[] = {
      {LoopType::Restart, 2, true, 10, 1},      // restart: the end value
      {LoopType::Yoyo, 2, true, 0, 1},          // even yoyo: back at the start
      {LoopType::Yoyo, 3, true, 10, 1},         // odd yoyo: the end
      {LoopType::Incremental, 3, true, 30, 1},  // start + count x change
      {LoopType::Restart, 2, false, 2.5f, 0},   // not completing: stays where it is
      {LoopType::Yoyo, -1, true, 7.5f, 0},      // endless: removed, never completed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << static_cast<int>(c.type) << " count " << c.count
                                      << " complete " << c.complete);
    engine::Scene s;
    float value = 0;
    int completions = 0;
    // Starts at a value no case expects, so a completion that did not record anything cannot pass
    // for one that did.
    float valueSeenByCompletion = -1;
    s.system<engine::TweenManager>()
        .tweenFloat([&] { return value; }, [&](float v) { value = v; }, 10, 0.6f)
        .setEase(Ease::Linear)
        .setLoops(c.count, c.type)
        .setId("Show_57_2")
        .onComplete([&] {
          ++completions;
          valueSeenByCompletion = value;
        });
    for (int i = 0; i < 45; ++i) s.runFrame(kFrame);
    // The completing kill must work out the end of all remaining plays, not just of the current
    // one: incremental with three plays jumps from 12.5 to 30.
    EXPECT_EQ(s.system<engine::TweenManager>().killAll("Show_57_2", c.complete), 1);
    EXPECT_NEAR(value, c.valueAfterKill, 1e-3f);
    EXPECT_EQ(completions, c.completions);
    if (c.completions) {
      // The final value has to be written before the completion callback runs, since callbacks may
      // read the target.
      EXPECT_EQ(valueSeenByCompletion, c.valueAfterKill);
    }
    EXPECT_FALSE(s.system<engine::TweenManager>().isTweening("Show_57_2"));
    EXPECT_EQ(s.system<engine::TweenManager>().count(), 0);
    // Another second of frames must neither move the value nor run the completion again.
    const float left = value;
    for (int i = 0; i < 60; ++i) s.runFrame(kFrame);
    EXPECT_EQ(value, left);
    EXPECT_EQ(completions, c.completions);
  }
}

TEST_F(TweenTest, KillingByIdReachesEveryTweenWithItAndNoOther) {
  float a = 0, b = 0, c = 0, d = 0;
  tweenValue(a, 1, 1).setId("MultiScale12");
  tweenValue(b, 1, 1).setId("MultiScale12").setDelay(5);  // still waiting: completes all the same
  // Differs from the other id by one character, so a match on part of the id would be caught.
  tweenValue(c, 1, 1).setId("MultiScale-12");
  tweenValue(d, 1, 1);
  frames(1);
  EXPECT_TRUE(tweens.isTweening("MultiScale12"));
  EXPECT_EQ(tweens.killAll("MultiScale12", true), 2);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  EXPECT_TRUE(tweens.isTweening("MultiScale-12"));
  EXPECT_EQ(tweens.killAll(""), 0);  // no id is not an id
  // What remains is the tween with the similar id and the one without any id.
  EXPECT_EQ(tweens.count(), 2);
}

TEST_F(TweenTest, RestartingByIdGlidesOnFromWhereTheKilledOneStood) {
  Node* camera = scene.createNode("camera");
  auto startMove = [&](Vec3 to) {
    // Kills without completing, so the camera stays where it is and the new move starts from
    // there. A completing kill would make it jump to the old target first.
    tweens.killAll("CameraMove");
    tweens.move(*camera, to, 1).setId("CameraMove").setEase(Ease::Linear);
  };
  startMove({10, 0, 0});
  run(0.5f);
  startMove({0, 0, 0});
  // Replacing the tween does not move the camera by itself: it is still halfway, at 5.
  EXPECT_NEAR(camera->position().x, 5, 1e-3f);
  run(0.5f);
  // The second move covers 5 to 0, so half of it leaves 2.5.
  EXPECT_NEAR(camera->position().x, 2.5f, 1e-3f);
  EXPECT_EQ(tweens.count(), 1);
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
  Node* label = scene.createNode("label");
  int completions = 0;
  tweens.scale(*label, {1.5f, 1.5f, 1.5f}, 0.25f)
      .setLoops(-1, LoopType::Yoyo)
      .setId("MultiplierScale")
      .onComplete([&] { ++completions; });
  // Both start outside the range of the scale, so the first sample replaces them.
  float low = 10, high = 0;
  // 600 frames are 10 s, or 40 plays of 0.25 s, enough to reach both ends many times.
  for (int i = 0; i < 600; ++i) {
    frames(1);
    low = std::min(low, label->localScale().x);
    high = std::max(high, label->localScale().x);
  }
  EXPECT_NEAR(low, 1, 0.01f);
  EXPECT_NEAR(high, 1.5f, 0.01f);
  EXPECT_TRUE(tweens.isTweening("MultiplierScale"));
  // An endless tween has no final value, so even a completing kill just removes it and the
  // completion count stays at 0.
  tweens.killAll("MultiplierScale", true);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(tweens.count(), 0);
}

TEST_F(TweenTest, RealTimeTweensIgnoreTheTimeScale) {
  float real = 0, scaled = 0;
  tweenValue(real, 1, 1).setEase(Ease::Linear).setRealTime();
  tweenValue(scaled, 1, 1).setEase(Ease::Linear);
  // At scale 0 scaled time stands still, while the real-time tween still covers half of its
  // second.
  scene.time().setTimeScale(0);
  run(0.5f);
  EXPECT_NEAR(real, 0.5f, 1e-3f);
  EXPECT_EQ(scaled, 0);
  scene.time().setTimeScale(0.5f);
  // At half scale 0.6 s count as 0.3 s for the scaled tween. The real-time one has had 1.1 s and
  // has stopped at its end value.
  run(0.6f);
  EXPECT_EQ(real, 1);
  EXPECT_NEAR(scaled, 0.3f, 1e-3f);
}

TEST_F(TweenTest, DestroyedTargetsEndTheirTweensSilently) {
  // Each case makes a target, tweens it (1 s, counting callbacks) and returns how to destroy it.
  struct Case {
    const char* name;
    std::function<std::function<void()>(engine::Scene&, Tween*&)> start;
  };
  const Case cases[] = {
      {"node",
       [](engine::Scene& s, Tween*& t) {
         Node* n = s.createNode("ball");
         t = &s.system<engine::TweenManager>().move(*n, {0, 5, 0}, 1);
         return std::function<void()>([&s, n] { s.destroyImmediate(*n); });
       }},
      {"parent of the node",
       [](engine::Scene& s, Tween*& t) {
         Node* parent = s.createNode("level");
         Node* n = s.createNode("bubble", parent);
         t = &s.system<engine::TweenManager>().moveY(*n, 5, 1);
         // Destroying the parent takes the child with it, and the child's tween must end although
         // the child was not named in the call.
         return std::function<void()>([&s, parent] { s.destroyImmediate(*parent); });
       }},
      {"graphic",
       [](engine::Scene& s, Tween*& t) {
         auto* image = s.createNode("image")->addComponent<engine::Graphic>();
         t = &s.system<engine::TweenManager>().fade(*image, 0, 1);
         // Removes just the component; its node stays, so the tween must be tied to the graphic
         // itself.
         return std::function<void()>([&s, image] { s.destroyImmediate(*image); });
       }},
      {"owner of a float",
       [](engine::Scene& s, Tween*& t) {
         // The float lives on in the lambdas, so the owner passed to tweenFloat is the one thing
         // that ends this tween.
         Node* owner = s.createNode("minigame");
         auto value = std::make_shared<float>(0);
         t = &s.system<engine::TweenManager>().tweenFloat([value] { return *value; }, [value](float v) { *value = v; },
                                                          1, 1, owner);
         return std::function<void()>([&s, owner] { s.destroy(*owner); });  // at the end of the frame
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Scene s;
    Tween* t = nullptr;
    auto destroy = c.start(s, t);
    int updates = 0, completions = 0;
    t->setId("Doomed").onUpdate([&] { ++updates; }).onComplete([&] { ++completions; });
    // 10 frames are well inside the 1 s play, so the tween is still running when its target goes.
    for (int i = 0; i < 10; ++i) s.runFrame(kFrame);
    destroy();
    // Needed for the case that destroys its owner at the end of a frame. The update count is taken
    // after it, as that frame may still update the tween.
    s.runFrame(kFrame);
    const int updatesBefore = updates;
    EXPECT_FALSE(s.system<engine::TweenManager>().isTweening("Doomed"));
    EXPECT_EQ(s.system<engine::TweenManager>().count(), 0);
    // A completing kill finds nothing, so a tween whose target has gone cannot write to it or
    // report completion.
    EXPECT_EQ(s.system<engine::TweenManager>().killAll("Doomed", true), 0);
    // 90 frames go past the moment when the tween would have completed.
    for (int i = 0; i < 90; ++i) s.runFrame(kFrame);
    EXPECT_EQ(updates, updatesBefore);
    EXPECT_EQ(completions, 0);
  }
}

TEST_F(TweenTest, KillTweensOfANodeReachesItsComponentsToo) {
  Node* card = scene.createNode("card");
  auto* image = card->addComponent<engine::Graphic>();
  Node* other = scene.createNode("other");
  tweens.move(*card, {1, 0, 0}, 1);
  tweens.fade(*image, 0, 1);
  tweens.scale(*other, {2, 2, 2}, 1);
  // One tween targets the node and the other its Graphic, and both count. The tween on the other
  // node remains.
  EXPECT_EQ(tweens.killTweensOf(*card), 2);
  EXPECT_EQ(tweens.count(), 1);
}

TEST_F(TweenTest, CompletionCanStartTheNextTween) {
  // A bob that restarts itself from its own completion.
  Node* bubble = scene.createNode("bubble");
  int bobs = 0;
  // The lambda refers to itself through the variable, which therefore needs a named type and
  // capture by reference.
  std::function<void()> bob = [&] {
    ++bobs;
    tweens.moveY(*bubble, bobs % 2 ? 1.0f : -1.0f, 0.25f).onComplete(bob);
  };
  bob();
  run(1.1f);  // four plays of 0.25 s, each start waiting one frame after the last completion
  // The call above counts one and the four completions add four. The fifth play is still running,
  // hence the single live tween.
  EXPECT_EQ(bobs, 5);
  EXPECT_EQ(tweens.count(), 1);
}

TEST_F(TweenTest, TweenMadeInACallbackWaitsForTheNextUpdate) {
  float first = 0, second = 0;
  bool made = false;
  tweenValue(first, 1, 0.1f).onComplete([&] {
    tweenValue(second, 1, 0.5f).setEase(Ease::Linear);
    made = true;
    EXPECT_EQ(tweens.count(), 1);  // the new one; the completing one is over
  });
  // Stops in the frame in which the completion ran, so the new tween has had no update yet. The
  // limit of 60 frames keeps a missing completion from looping without end.
  for (int i = 0; i < 60 && !made; ++i) frames(1);
  ASSERT_TRUE(made);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  frames(1);
  // After a single update the value is one frame's share of 0.5 s, about 0.033. A larger value
  // would mean that it was also advanced in the frame that made it.
  EXPECT_NEAR(second, kFrame / 0.5f, 1e-4f);
}

TEST_F(TweenTest, UpdateCallbackKillingItsOwnTween) {
  for (bool complete : {false, true}) {
    SCOPED_TRACE(complete ? "completing" : "not completing");
    engine::Scene s;
    float value = 0;
    int updates = 0, completions = 0;
    // The callback needs a handle that exists only after the tween has been made. It captures this
    // variable by reference, and the variable is filled before the first frame runs.
    TweenHandle self;
    Tween& t = s.system<engine::TweenManager>()
                   .tweenFloat([&] { return value; }, [&](float v) { value = v; }, 1, 1)
                   .onUpdate([&] {
                     if (++updates == 3) s.system<engine::TweenManager>().kill(self, complete);
                   })
                   .onComplete([&] { ++completions; });
    self = t.handle();
    for (int i = 0; i < 90; ++i) s.runFrame(kFrame);
    EXPECT_EQ(completions, complete ? 1 : 0);
    EXPECT_EQ(updates, 3);  // the update callback is not re-entered by its own kill
    if (complete) {
      EXPECT_EQ(value, 1);
    } else {
      // Three frames into the default out-quad give 1 - 0.95 x 0.95, about 0.1, far from the end
      // value.
      EXPECT_LT(value, 0.2f);
    }
    EXPECT_FALSE(s.system<engine::TweenManager>().isAlive(self));
  }
}

TEST_F(TweenTest, CompletionRunsOnceEvenWhenItsOwnChainKillsIt) {
  float value = 0;
  int completions = 0;
  tweenValue(value, 1, 0.2f).setId("Hide_57_0").onComplete([&] {
    ++completions;
    // The tween counts as finished before its completion runs. Otherwise this kill would complete
    // it again and recurse.
    EXPECT_EQ(tweens.killAll("Hide_57_0", true), 0);  // already over: nothing to complete
    tweens.killAll("Hide_57_0", false);
  });
  run(0.5f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(tweens.killAll("Hide_57_0", true), 0);
  EXPECT_EQ(completions, 1);

  // Killed with completion from outside, its completion tries again.
  completions = 0;
  tweenValue(value, 0, 1).setId("Show_3_1").onComplete([&] {
    ++completions;
    tweens.killAll("Show_3_1", true);
  });
  // Gives the tween one frame, so it is under way but far from its end when the kill completes it.
  frames(1);
  tweens.killAll("Show_3_1", true);
  // The completion's own kill uses the same id while the outer kill is still at work, and must not
  // run it a second time.
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(value, 0);
}

TEST_F(TweenTest, ACompletingKillLeavesTheTweensItsCompletionsStart) {
  // A record that kills its own previous run and relaunches itself from its completion.
  float value = 0;
  int launches = 0;
  std::function<void()> launch = [&] {
    ++launches;
    // On the first launch there is nothing to kill. Later this call may run the previous tween's
    // completion, which calls launch again before this call goes on to make its own tween.
    tweens.killAll("Event_1_0", true);
    tweenValue(value, 1, 1).setId("Event_1_0").onComplete([&] {
      // Ends the chain; without a limit each completing kill would start another launch.
      if (launches < 3) launch();
    });
  };
  launch();
  frames(1);
  // The counter goes to 2, the kill completes the first run, and its completion launches number 3,
  // which makes its tween. Back here the second launch then makes its own, so two are alive.
  launch();  // completes the first run, whose completion launches a third; the kill spares it
  EXPECT_EQ(launches, 3);
  EXPECT_EQ(tweens.count(), 2);  // the third run and this launch's own
  EXPECT_TRUE(tweens.isTweening("Event_1_0"));
}

TEST_F(TweenTest, CallbackKillingALaterTweenStopsItBeforeItRuns) {
  float a = 0, b = 0;
  TweenHandle later;
  // This tween is made first and updates first, so its callback ends the other one within the same
  // frame, before that has written anything. In the following frames it passes a handle that is
  // already dead.
  tweenValue(a, 1, 1).onUpdate([&] { tweens.kill(later); });
  later = tweenValue(b, 1, 1).handle();
  frames(3);
  EXPECT_EQ(b, 0);
  EXPECT_FALSE(tweens.isAlive(later));
  EXPECT_GT(a, 0);
}

TEST_F(TweenTest, StaleHandlesAreHarmless) {
  float a = 0, b = 0;
  const TweenHandle old = tweenValue(a, 1, 0.1f).handle();
  // Long enough for the 0.1 s tween to finish and its slot to be freed for the tween made below.
  run(0.5f);
  EXPECT_FALSE(tweens.isAlive(old));
  EXPECT_EQ(tweens.find(old), nullptr);
  const TweenHandle fresh = tweenValue(b, 1, 1).setEase(Ease::Linear).handle();
  EXPECT_EQ(fresh.slot, old.slot);  // the freed slot is reused...
  tweens.kill(old, true);           // ...and the old handle cannot reach its new tween
  EXPECT_TRUE(tweens.isAlive(fresh));
  run(0.5f);
  // Half of the linear second gives 0.5. Had the stale kill reached this tween, its completion
  // would have put the value at 1.
  EXPECT_NEAR(b, 0.5f, 1e-3f);
  // A default handle refers to no tween, so it can serve as an empty start value.
  EXPECT_FALSE(tweens.isAlive(TweenHandle{}));
}

TEST_F(TweenTest, RotateModes) {
  // Linear 0.8 s rotations, sampled a quarter of the way and at the end.
  const Quat tiltedX = engine::quatFromEuler({90, 0, 0});
  auto aboutZ = [](float degrees) { return engine::angleAxis(degrees, {0, 0, 1}); };
  struct Case {
    const char* name;
    RotateMode mode;
    Space space;
    Quat parent;  // world rotation of the node's parent
    Quat start;   // the node's world rotation before the tween
    Vec3 end;
    Quat quarter;  // expected world rotation a quarter of the way
    Quat final;    // expected world rotation at the end
  };
  // A turn about a world axis multiplies on the left of the start rotation, a turn about the
  // node's own axis on the right. From 10 to 350 the long way covers 340 degrees, so a quarter is
  // 10 + 85 = 95. In the local case under a parent at 90, the local angle runs from 0 to 90, so a
  // quarter is 90 + 22.5 = 112.5 in world terms.
  const Case cases[] = {
      // 270 about z is reached the short way: -90.
      {"fast", RotateMode::Fast, Space::World, Quat(1, 0, 0, 0), Quat(1, 0, 0, 0), {0, 0, 270}, aboutZ(-22.5f),
       aboutZ(270)},
      // 720 about z is two full turns, not standing still.
      {"fast beyond 360", RotateMode::FastBeyond360, Space::World, Quat(1, 0, 0, 0), Quat(1, 0, 0, 0),
       {0, 0, 720}, aboutZ(180), Quat(1, 0, 0, 0)},
      {"fast beyond 360 goes the long way", RotateMode::FastBeyond360, Space::World, Quat(1, 0, 0, 0),
       aboutZ(10), {0, 0, 350}, aboutZ(95), aboutZ(350)},
      {"world-axis add", RotateMode::WorldAxisAdd, Space::World, Quat(1, 0, 0, 0), tiltedX, {0, 0, 90},
       aboutZ(22.5f) * tiltedX, aboutZ(90) * tiltedX},
      {"local-axis add", RotateMode::LocalAxisAdd, Space::World, Quat(1, 0, 0, 0), tiltedX, {0, 0, 90},
       tiltedX * aboutZ(22.5f), tiltedX * aboutZ(90)},
      // Local rotation under a turned parent: the end angles are relative to the parent.
      {"fast, local", RotateMode::Fast, Space::Local, aboutZ(90), aboutZ(90), {0, 0, 90}, aboutZ(112.5f),
       aboutZ(180)},
      // Local rotation, world-axis add: still about the world's z, whatever the parent.
      {"world-axis add, local", RotateMode::WorldAxisAdd, Space::Local, tiltedX, tiltedX, {0, 0, 90},
       aboutZ(22.5f) * tiltedX, aboutZ(90) * tiltedX},
      {"local-axis add, local", RotateMode::LocalAxisAdd, Space::Local, tiltedX, tiltedX, {0, 0, 90},
       tiltedX * aboutZ(22.5f), tiltedX * aboutZ(90)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Scene s;
    Node* parent = s.createNode("pointerContainerParent");
    // The parent is turned before the child is placed, because turning it afterwards would carry
    // the child's world rotation along.
    parent->setRotation(c.parent);
    Node* n = s.createNode("pointerContainer", parent);
    n->setRotation(c.start);
    s.system<engine::TweenManager>().rotate(*n, c.end, 0.8f, c.mode, c.space).setEase(Ease::Linear);
    // 0.8 s are 48 frames, so 12 are a quarter.
    for (int i = 0; i < 12; ++i) s.runFrame(kFrame);
    EXPECT_TRUE(sameRotation(n->rotation(), c.quarter)) << describe(n->rotation());
    // 60 frames in all, 12 more than the tween needs, so the end rotation must also hold.
    for (int i = 0; i < 48; ++i) s.runFrame(kFrame);
    EXPECT_TRUE(sameRotation(n->rotation(), c.final)) << describe(n->rotation());
  }
}

TEST_F(TweenTest, IncrementalRotationKeepsTurning) {
  Node* n = scene.createNode("spinner");
  tweens.rotate(*n, {0, 0, 90}, 0.25f, RotateMode::LocalAxisAdd).setEase(Ease::Linear).setLoops(3, LoopType::Incremental);
  // Three plays of 0.25 s finish within the second, and each adds 90 degrees to where the last one
  // ended, giving 270.
  run(1);
  EXPECT_TRUE(sameRotation(n->rotation(), engine::angleAxis(270, {0, 0, 1})));
}

TEST(TweenSelectors, BadStoredValuesAreRejected) {
  EXPECT_EQ(engine::loopTypeFromIndex(1), LoopType::Yoyo);
  EXPECT_EQ(engine::rotateModeFromIndex(3), RotateMode::LocalAxisAdd);
  // Valid loop types end at 2 and rotate modes at 3, so the upper values tested here are the first
  // ones past the end.
  EXPECT_THROW(engine::loopTypeFromIndex(3), std::out_of_range);
  EXPECT_THROW(engine::loopTypeFromIndex(-1), std::out_of_range);
  EXPECT_THROW(engine::rotateModeFromIndex(4), std::out_of_range);
}

}  // namespace
