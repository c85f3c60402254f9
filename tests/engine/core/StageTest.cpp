// The stage: a scene with a foreground over it; while the foreground covers the screen the
// scene is paused (no frame at all, its time scale untouched), the foreground runs and takes input.
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/ScreenCover.h"
#include "engine/core/Stage.h"

namespace {

struct Counter : engine::Component {
  int updates = 0, presses = 0, releases = 0;
  bool held = false;
  void update() override {
    ++updates;
    presses += scene().input().pointerPressed();
    releases += scene().input().pointerReleased();
    held = scene().input().pointerHeld();
  }
};

struct Fixture {
  engine::Scene scene{"Game"};
  engine::Scene foreground{"Foreground"};
  engine::Stage stage{scene, foreground};
  Counter* game = scene.createNode("Game")->addComponent<Counter>();
  Counter* front = foreground.createNode("Front")->addComponent<Counter>();
  engine::Node* cover = foreground.createNode("Cover");
  Fixture() {
    cover->addComponent<engine::ScreenCover>();
    cover->setActive(false);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) stage.runFrame(1.0f / 60);
  }
};

TEST(Stage, ACoverPausesTheSceneWithoutTouchingItsTimeScaleAndTheForegroundRunsOn) {
  Fixture f;
  f.frames(10);
  const double clock = f.scene.time().time();
  const auto physicsFrames = f.scene.time().frameCount();
  f.cover->setActive(true);
  EXPECT_TRUE(f.stage.paused());
  f.frames(120);
  EXPECT_EQ(f.game->updates, 10);
  EXPECT_DOUBLE_EQ(f.scene.time().time(), clock) << "the scene's clock stands still";
  EXPECT_DOUBLE_EQ(f.scene.time().realtimeSinceStartup(), clock) << "its real-time clock too";
  EXPECT_EQ(f.scene.time().frameCount(), physicsFrames);
  EXPECT_FLOAT_EQ(f.scene.time().timeScale(), 1.0f);
  EXPECT_EQ(f.front->updates, 130);

  f.cover->setActive(false);
  f.frames(1);
  EXPECT_EQ(f.game->updates, 11);
  EXPECT_NEAR(f.scene.time().time(), clock + 1.0 / 60, 1e-6) << "it resumes where it stopped";
}

TEST(Stage, TheForegroundSeesAllInputAndAPausedSceneNoneOfIt) {
  Fixture f;
  f.stage.input().setScreenSize(540, 960);
  f.stage.input().pointerDown({10, 10});
  f.frames(1);
  EXPECT_EQ(f.game->presses, 1);
  EXPECT_EQ(f.front->presses, 1);
  EXPECT_EQ(f.foreground.input().screenWidth(), 540);

  // Covered while the finger is down: the release goes to the foreground only, and the scene
  // comes back with the pointer let go rather than held, and no late release.
  f.cover->setActive(true);
  f.stage.input().pointerUp({10, 10});
  f.stage.input().keyDown("p");
  f.frames(1);
  EXPECT_EQ(f.front->releases, 1);
  EXPECT_TRUE(f.foreground.input().keyPressed("p"));
  f.cover->setActive(false);
  f.frames(2);
  EXPECT_EQ(f.game->releases, 0);
  EXPECT_FALSE(f.game->held);
  EXPECT_FALSE(f.scene.input().keyPressed("p"));
}

TEST(Stage, FocusLossIsReadForOneFrame) {
  Fixture f;
  f.stage.input().loseFocus();
  f.frames(1);
  EXPECT_TRUE(f.scene.input().focusLost());
  EXPECT_TRUE(f.foreground.input().focusLost());
  f.frames(1);
  EXPECT_FALSE(f.foreground.input().focusLost());
}

// A cover counts while it runs, in its own scene only: not once disabled, deactivated, destroyed
// or retired, and not when it is the one asked about.
TEST(Stage, ACoverCountsWhileItRunsInItsOwnSceneOnly) {
  Fixture f;
  engine::Node* shelf = f.foreground.createNode("Shelf");
  shelf->setActive(false);
  auto* cover = f.cover->getComponent<engine::ScreenCover>();
  auto covered = [&] { return engine::ScreenCover::anyActive(f.foreground); };
  f.cover->setActive(true);
  EXPECT_TRUE(covered());
  EXPECT_FALSE(engine::ScreenCover::anyActive(f.scene));
  EXPECT_FALSE(engine::ScreenCover::anyActive(f.foreground, cover));
  cover->setEnabled(false);
  EXPECT_FALSE(covered());
  cover->setEnabled(true);
  EXPECT_TRUE(covered());
  f.foreground.retireImmediate(*f.cover, *shelf);
  EXPECT_FALSE(covered());
  f.foreground.revive(*f.cover, f.foreground.root());
  EXPECT_TRUE(covered());
  f.foreground.destroy(*f.cover);
  EXPECT_TRUE(covered());  // until the end of the frame
  f.frames(1);
  EXPECT_FALSE(covered());
  {
    engine::Scene other{"Other"};
    other.createNode("Cover")->addComponent<engine::ScreenCover>();
    EXPECT_TRUE(engine::ScreenCover::anyActive(other));
    EXPECT_FALSE(covered());
  }
  EXPECT_FALSE(covered());
}

}  // namespace
