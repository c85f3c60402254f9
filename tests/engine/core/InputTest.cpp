#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace {

using engine::Vec2;

// What is fed before a frame, and what the pointer reads during it.
struct PointerFrame {
  std::string fed;  // D = down, M = move, U = up, in order
  bool pressed, held, released;
};

TEST(Input, PointerStatesFollowTheEventsFedBeforeEachFrame) {
  const std::vector<PointerFrame> script = {
      {"", false, false, false},
      {"D", true, true, false},
      {"M", false, true, false},
      {"", false, true, false},
      {"MU", false, false, true},
      {"", false, false, false},
      {"DU", true, true, true},  // a tap within one frame is still seen as held for it
      {"", false, false, false},
      {"UU", false, false, false},  // a release without a press is ignored
      {"DD", true, true, false},    // so is a second press while down
      {"UD", true, true, true},
      {"", false, true, false},
  };
  engine::Scene scene;
  float x = 0;
  for (size_t i = 0; i < script.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "frame " << i << " fed \"" << script[i].fed << "\"");
    for (char e : script[i].fed) {
      x += 10;
      if (e == 'D') scene.input().pointerDown({x, 5});
      if (e == 'M') scene.input().pointerMove({x, 5});
      if (e == 'U') scene.input().pointerUp({x, 5});
    }
    // Fed events wait for the next frame.
    const bool heldBefore = scene.input().pointerHeld();
    scene.runFrame(1.0f / 60);
    EXPECT_EQ(scene.input().pointerPressed(), script[i].pressed);
    EXPECT_EQ(scene.input().pointerHeld(), script[i].held);
    EXPECT_EQ(scene.input().pointerReleased(), script[i].released);
    if (!script[i].fed.empty()) {
      EXPECT_EQ(scene.input().pointerPosition(), Vec2(x, 5));
    }
    if (i > 0) {
      EXPECT_EQ(heldBefore, script[i - 1].held);
    }
  }
}

TEST(Input, KeysCountForOneFrame) {
  engine::Scene scene;
  scene.input().keyDown("f");
  EXPECT_FALSE(scene.input().keyPressed("f"));
  scene.runFrame(1.0f / 60);
  EXPECT_TRUE(scene.input().keyPressed("f"));
  EXPECT_FALSE(scene.input().keyPressed("m"));
  scene.runFrame(1.0f / 60);
  EXPECT_FALSE(scene.input().keyPressed("f"));
}

}  // namespace
