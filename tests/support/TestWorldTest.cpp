/*
 * Checks the test world itself through a probe component that stores the input state at each
 * update. Since the helpers run one frame per step, an index into the probe's list is a frame
 * number counted from the start of the test. The last test needs no probe and looks at the clock,
 * screen size and random source instead.
 */
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"

namespace {

using engine::Vec2;

// What the components of a frame saw of the input.
struct Seen {
  bool pressed, held, released;
  Vec2 position;
  bool f;
};

struct InputProbe : engine::Component {
  std::vector<Seen> frames;
  void update() override {
    const engine::Input& in = scene().input();
    frames.push_back({in.pointerPressed(), in.pointerHeld(), in.pointerReleased(), in.pointerPosition(),
                      in.keyPressed("f")});
  }
};

// The world is declared before the probe, whose initialiser already uses its scene.
struct TestWorldInput : ::testing::Test {
  support::TestWorld world;
  InputProbe* probe = world.scene().createNode("Probe")->addComponent<InputProbe>();
};

TEST_F(TestWorldInput, TapPressesInOneFrameAndReleasesInTheNext) {
  world.tap({100, 200});
  // ASSERT ends the test here if the count is wrong, so the indexing below stays in range.
  ASSERT_EQ(probe->frames.size(), 2u);
  EXPECT_TRUE(probe->frames[0].pressed);
  // A press already counts as held in its own frame, whereas the release frame no longer does.
  EXPECT_TRUE(probe->frames[0].held);
  EXPECT_FALSE(probe->frames[0].released);
  EXPECT_FALSE(probe->frames[1].pressed);
  EXPECT_TRUE(probe->frames[1].released);
  EXPECT_FALSE(probe->frames[1].held);
  EXPECT_EQ(probe->frames[1].position, Vec2(100, 200));

  world.stepFrames(1);
  EXPECT_FALSE(probe->frames[2].pressed || probe->frames[2].held || probe->frames[2].released);
}

TEST_F(TestWorldInput, DragMovesTheHeldPointerInEvenSteps) {
  world.press({0, 0});
  world.drag({300, 600}, 3);
  world.release();
  ASSERT_EQ(probe->frames.size(), 5u);
  // One press frame, three drag frames and one release frame. The release has no position of its
  // own, so it repeats the last one.
  const Vec2 expected[] = {{0, 0}, {100, 200}, {200, 400}, {300, 600}, {300, 600}};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(probe->frames[i].position.x, expected[i].x, 1e-3) << i;
    EXPECT_NEAR(probe->frames[i].position.y, expected[i].y, 1e-3) << i;
  }
  // Frame 0 carries the press and frame 4 the release, which leaves 1 to 3 as purely held.
  for (size_t i = 1; i < 4; ++i) {
    EXPECT_TRUE(probe->frames[i].held) << i;
    EXPECT_FALSE(probe->frames[i].pressed || probe->frames[i].released) << i;
  }
  EXPECT_TRUE(probe->frames[4].released);
}

TEST_F(TestWorldInput, KeyCountsAsPressedForOneFrameOnly) {
  world.pressKey("f");
  world.stepFrames(1);
  ASSERT_EQ(probe->frames.size(), 2u);
  EXPECT_TRUE(probe->frames[0].f);
  EXPECT_FALSE(probe->frames[1].f);
}

TEST(TestWorld, RunsOnItsFixedFrameTimeWithItsSeedAndScreen) {
  support::TestWorld world({.frameTime = 0.02, .seed = 42, .screenWidth = 540, .screenHeight = 960});
  world.stepSeconds(1.0);
  // 1.0 s at 0.02 s a frame makes 50 frames.
  EXPECT_EQ(world.time().frameCount(), 50u);
  EXPECT_NEAR(world.time().realtimeSinceStartup(), 1.0, 1e-5);
  EXPECT_EQ(world.screenWidth(), 540);
  EXPECT_EQ(world.screenHeight(), 960);

  // Building a world reseeds the shared source, so the first draw depends on the seed alone and
  // not on earlier worlds.
  const float first = support::TestWorld({.seed = 42}).random().value();
  EXPECT_EQ(support::TestWorld({.seed = 42}).random().value(), first);
  EXPECT_NE(support::TestWorld({.seed = 43}).random().value(), first);
}

}  // namespace
