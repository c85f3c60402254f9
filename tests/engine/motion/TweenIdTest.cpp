// Kills and lookups by id go through the manager's index of ids: renamed tweens, slots reused
// after a sweep, and tweens that completions make under the id being killed.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/motion/TweenManager.h"

namespace {

struct Floats {
  engine::Scene scene;
  engine::TweenManager& tweens = scene.system<engine::TweenManager>();
  float value = 0;
  engine::Tween& make(float duration = 1) {
    return tweens.tweenFloat([this] { return value; }, [this](float v) { value = v; }, 1, duration);
  }
};

}  // namespace

TEST(TweenIds, ARenamedTweenAnswersToItsNewIdOnly) {
  Floats f;
  engine::Tween& t = f.make().setId("Old");
  t.setId("New");
  EXPECT_FALSE(f.tweens.isTweening("Old"));
  EXPECT_EQ(f.tweens.killAll("Old"), 0);
  EXPECT_TRUE(f.tweens.isTweening("New"));
  EXPECT_EQ(f.tweens.killAll("New", true), 1);
  EXPECT_FLOAT_EQ(f.value, 1);
}

TEST(TweenIds, ReusedSlotsAndRepeatedKillsBetweenUpdatesFindOnlyLiveTweens) {
  Floats f;
  for (int round = 0; round < 3; ++round) {
    f.make(0.01f).setId("Short");
    f.tweens.update(0.02f, 0.02f);  // completes and frees its slot
    EXPECT_FALSE(f.tweens.isTweening("Short"));
  }
  f.make().setId("Other");  // takes a freed slot
  EXPECT_EQ(f.tweens.killAll("Short"), 0);
  EXPECT_TRUE(f.tweens.isTweening("Other"));
  for (int i = 0; i < 5; ++i) {
    f.make().setId("Again");
    EXPECT_EQ(f.tweens.killAll("Again"), 1);  // no update in between: the dead ones are not counted
  }
  EXPECT_EQ(f.tweens.count(), 1);
}

TEST(TweenIds, ATweenMadeByACompletionUnderTheKilledIdSurvivesThatKill) {
  Floats f;
  f.make().setId("Chain").onComplete([&f] { f.make().setId("Chain"); });
  EXPECT_EQ(f.tweens.killAll("Chain", true), 1);
  EXPECT_TRUE(f.tweens.isTweening("Chain"));
  EXPECT_EQ(f.tweens.killAll("Chain", true), 1);
  EXPECT_FALSE(f.tweens.isTweening("Chain"));
}
