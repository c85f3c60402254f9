// The reward bubble over a match in the shipped game scene: its flight and bob, its removal at
// the far side, the tap that bursts it and asks for the video, and its place among the in-match
// offers.
#include <gtest/gtest.h>

#include <cmath>

#include "arena/Level.h"
#include "arena/LevelManager.h"
#include "arena/Multiplicator.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SceneRenderer.h"
#include "game/GameManager.h"
#include "game/PrefAndConst.h"
#include "shooters/Player.h"
#include "support/GameWorld.h"
#include "ui/BubbleRV.h"
#include "ui/MenuManager.h"

namespace {

using support::FakePublisherSdk;
using support::GameWorld;

// Passed to GameWorld by the tests that expect a video. It makes a rewarded video available before
// the match begins; the other tests do without it.
void videos(FakePublisherSdk& sdk) { sdk.rewardedAvailable = true; }

// A match under way with the bubble just released.
BubbleRV& releaseBubble(GameWorld& w) {
  // The offer is switched on and its moment brought forward to 1 before the tap that starts the
  // match. The bubble is then awaited frame by frame for at most 120 frames, or 2 seconds, so
  // callers get it in the first frame it exists.
  GameManager& gm = w.game();
  gm.packRV = true;
  gm.middleGameTime = 1;
  w.tapEmpty();
  w.world().stepSeconds(0.6);
  gm.levelManager->playerScript->FreezeState(true);  // no balls of ours in the way
  gm.levelManager->iaScript->FreezeState(true);
  for (int i = 0; i < 120 && !gm.bubbleGameobject; ++i) w.world().stepFrames(1);
  // Throws because a gtest ASSERT returns without a value and cannot be used in a function that
  // returns a reference.
  if (!gm.bubbleGameobject) throw std::runtime_error("no bubble released");
  return *gm.bubbleGameobject;
}

// The bubble moves every frame, so the result is good for an immediate press and should not be
// kept across steps.
engine::Vec2 screenOf(GameWorld& w, engine::Vec3 p) {
  const engine::Camera& camera = *engine::SceneRenderer::findCamera(w.scene());
  const engine::Vec3 s = camera.worldToScreenPoint(p);
  return {s.x, s.y};
}

// Counts the nodes under the level instead of asking the game manager, whose pointer is cleared by
// the tap while the bubble's node still exists.
int bubbles(GameWorld& w) {
  int n = 0;
  for (const auto& child : w.game().levelManager->actualLevel->node().children())
    if (child->getComponent<BubbleRV>()) ++n;
  return n;
}

TEST(BubbleRV, ItEntersAtTheRightFliesLeftAtConstantSpeedAndIsRemovedAtTheFarSide) {
  GameWorld w;
  BubbleRV& b = releaseBubble(w);
  // Copied now because the bubble is gone when the loop ends, and the checks after it still need
  // these values.
  const float xSize = b.xSize, cross = b.timeToCrossScreen;
  const float minHeight = b.minHeighBubling, maxHeight = b.maxHeighBubling;
  // The tolerance is one frame of flight: the width 2 * xSize is crossed in `cross` seconds, at 60
  // frames a second.
  EXPECT_NEAR(b.node().position().x, xSize, 2 * xSize / cross / 60 + 1e-4f);
  EXPECT_FLOAT_EQ(b.node().position().z, -2);
  EXPECT_EQ(b.node().parent(), &w.game().levelManager->actualLevel->node());
  float lowest = 1e9f, highest = -1e9f;
  int frames = 0;
  // The pointer is tested before `b` is used, since the reference is dead once the bubble is
  // removed. The cap of 1200 frames keeps a bubble that never leaves from hanging the test.
  while (w.game().bubbleGameobject && frames < 60 * 20) {
    const float timer = b.timer;
    // The timer alone gives the position: xSize at 0, half of xSize after a quarter of the
    // crossing, 0 halfway and -xSize at the end.
    EXPECT_NEAR(b.node().position().x, xSize * (1 - 2 * timer / cross), 1e-3f);
    lowest = std::min(lowest, b.node().position().y);
    highest = std::max(highest, b.node().position().y);
    w.world().stepFrames(1);
    ++frames;
  }
  EXPECT_NEAR(frames / 60.0f, cross, 2.0f / 60);
  EXPECT_EQ(bubbles(w), 0) << "removed in the first frame its timer reached the crossing time";
  EXPECT_GT(highest - lowest, 0.3f) << "it bobs";
  EXPECT_GE(lowest, minHeight - 1e-3f);
  EXPECT_LE(highest, maxHeight + 1e-3f);
}

TEST(BubbleRV, InTheLastChanceSlowMotionItFliesTenTimesSlower) {
  GameWorld w;
  BubbleRV& b = releaseBubble(w);
  const float before = b.node().position().x;
  w.scene().time().setTimeScale(0.1f);
  w.world().stepSeconds(1);
  const float speed = 2 * b.xSize / b.timeToCrossScreen;
  // One second of steps at scale 0.1 is 0.1 seconds of flight. The tolerance of a thirtieth equals
  // two of the 60 frames.
  EXPECT_NEAR(before - b.node().position().x, speed * 0.1f, speed * 0.1f / 30);
}

TEST(BubbleRV, ATapBurstsItWithoutFiringAndAsksForTheVideoAQuarterSecondLater) {
  GameWorld w({}, videos);
  BubbleRV& b = releaseBubble(w);
  GameManager& gm = w.game();
  Player& human = *gm.levelManager->playerScript;
  // releaseBubble froze the player. Unfrozen, the cannon could fire, so an unchanged ball count
  // really shows that the bubble took the tap.
  human.FreezeState(false);
  w.world().stepFrames(2);
  const int ballsBefore = human.activeBalls;
  const engine::Node* level = &gm.levelManager->actualLevel->node();
  const int childrenBefore = level->childCount();
  w.world().press(screenOf(w, b.node().position()));
  EXPECT_FALSE(gm.bubbleGameobject) << "the game sees no bubble from the tap on";
  EXPECT_FALSE(b.node().child(0)->activeSelf()) << "the body is gone";
  // Exactly one more child means the bubble's own node is still there beside the burst; it has to
  // live on until the request is made.
  EXPECT_EQ(level->childCount(), childrenBefore + 1) << "the burst, under the level";
  EXPECT_GT(gm.firstClickTimer, 0.0f);
  w.world().release();
  w.world().stepSeconds(0.1);
  EXPECT_EQ(human.activeBalls, ballsBefore) << "the tap does not fire the cannon";
  // 0.1 seconds is short of the quarter-second delay; the next 0.2 bring the total to 0.3, just
  // past it.
  EXPECT_EQ(w.sdk().count("ShowRewardedVideo"), 0);
  w.world().stepSeconds(0.2);
  ASSERT_EQ(w.sdk().count("ShowRewardedVideo"), 1);
  EXPECT_EQ(w.sdk().callsNamed("ShowRewardedVideo")[0].args[0], "MassiveMultiplier");
  EXPECT_TRUE(gm.massivMultiplier) << "the watched video raised the gates";
  const int top = static_cast<int>(w.pref().mutiplicatorsData.size()) - 1;
  // A side may have empty gate slots, which are skipped. The gates present must hold the last
  // entry of the multiplier table.
  for (const auto& gate : human.multiplicatorOnSide)
    if (gate) {
      EXPECT_EQ(gate->id, top);
    }
  EXPECT_EQ(bubbles(w), 0);
}

TEST(BubbleRV, ATapTooCloseToTheFarSideRequestsNothing) {
  GameWorld w({}, videos);
  BubbleRV& b = releaseBubble(w);
  // Leaves 0.1 seconds of flight, less than the 0.25 the request waits, so the removal comes
  // first. The single frame after it moves the bubble to the place that fits the new timer before
  // the tap is aimed.
  b.timer = b.timeToCrossScreen - 0.1f;
  w.world().stepFrames(1);
  w.world().press(screenOf(w, b.node().position()));
  w.world().release();
  w.world().stepSeconds(0.5);
  EXPECT_EQ(bubbles(w), 0);
  EXPECT_EQ(w.sdk().count("ShowRewardedVideo"), 0) << "the flight removed it with its pending request";
}

TEST(BubbleRV, WhileItFloatsTheLastChanceOfferWaitsAndTheBubbleComesFirst) {
  GameWorld w;
  GameManager& gm = w.game();
  gm.packRV = true;
  gm.middleGameTime = 0.5f;
  w.tapEmpty();
  gm.levelManager->playerScript->FreezeState(true);
  gm.levelManager->iaScript->FreezeState(true);
  // Both offers fall due in the same frame: the bar reaches the player's net as the middle of
  // the match passes.
  while (gm.gameTime + 1.0f / 60 <= gm.middleGameTime) w.world().stepFrames(1);
  gm.levelManager->centralBar->node().setPosition({0, gm.levelManager->playerScript->filet->position().y + 0.5f, 0});
  w.world().stepFrames(1);
  ASSERT_TRUE(gm.multiRVShowed);
  ASSERT_TRUE(gm.bubbleGameobject);
  EXPECT_FALSE(gm.freezeRVShowed) << "the last-chance offer waits while the bubble floats";
  // Normal speed shows that the slow motion of the last chance has not begun either.
  EXPECT_FLOAT_EQ(w.scene().time().timeScale(), 1.0f);
  for (int i = 0; i < 60 * 10 && gm.bubbleGameobject; ++i) w.world().stepFrames(1);
  // One further frame lets the game look at the waiting offer with no bubble in the way.
  w.world().stepFrames(1);
  EXPECT_TRUE(gm.freezeRVShowed) << "made once the bubble has gone";
}

}  // namespace
