// The match's effects in the shipped game scene: they show on what happens (a gate crossed, the
// bar pushed, the match's start and end), stay within their bounds however busy the match, and
// never change the match itself.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "arena/Level.h"
#include "arena/LevelManager.h"
#include "arena/Multiplicator.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/data/TextTable.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TextLabel3D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/PrefAndConst.h"
#include "shooters/Ball.h"
#include "shooters/Player.h"
#include "support/GameWorld.h"
#include "ui/ConfettiLayer.h"
#include "ui/MatchJuice.h"
#include "ui/MenuManager.h"

namespace {

using support::GameWorld;

// Dereferences the game manager's reference, so it must not be called in a world where
// playAFewSeconds has emptied it.
MatchJuice& juice(GameWorld& w) { return *w.game().juiceScript; }

// Empty slots are skipped, so an index here need not match the slot's index. The pointers own
// nothing and are good only while the gates exist.
std::vector<Multiplicator*> shownGates(GameWorld& w) {
  std::vector<Multiplicator*> out;
  for (const auto& g : w.game().levelManager->playerScript->multiplicatorOnSide)
    if (g) out.push_back(g.get());
  return out;
}

// What the match simulates, sampled every half second over both sides' first volleys: the
// bar's height and every ball's place.
std::vector<float> playAFewSeconds(bool effects, int& ballsSeen) {
  GameWorld w({}, {}, 7);
  if (!effects) {
    // Emptying the reference keeps the game manager from reaching the effects, and switching the
    // node off stops their own updates. Both come before the tap, so the match start runs without
    // them too.
    w.game().juiceScript.reset();
    w.node("/MatchJuice").setActive(false);
  }
  w.tapEmpty();
  w.world().stepSeconds(0.6);
  w.world().press({540, 700});
  w.world().drag({500, 700}, 3);
  w.world().release();
  std::vector<float> samples;
  ballsSeen = 0;
  // Sixteen samples half a second apart cover 8 seconds. Each adds the bar's height, then an x and
  // a y for every child of both ball containers.
  for (int i = 0; i < 16; ++i) {
    w.world().stepSeconds(0.5);
    samples.push_back(w.game().levelManager->centralBar->node().position().y);
    for (Player* p : {w.game().levelManager->playerScript.get(), w.game().levelManager->iaScript.get()})
      for (const auto& child : p->ballContainer->children()) {
        // This adds up sightings, not distinct balls: one ball active in four samples adds 4.
        // Inactive balls are not counted, though their positions are still recorded.
        ballsSeen += child->activeSelf() ? 1 : 0;
        samples.push_back(child->position().x);
        samples.push_back(child->position().y);
      }
  }
  return samples;
}

TEST(MatchJuice, TheMatchPlaysTheSameWithOrWithoutItsEffects) {
  int ballsWith = 0, ballsWithout = 0;
  const std::vector<float> with = playAFewSeconds(true, ballsWith);
  const std::vector<float> without = playAFewSeconds(false, ballsWithout);
  // Two runs without balls would compare equal and prove nothing, so a minimum of activity is
  // required first.
  ASSERT_GT(ballsWith, 20) << "both sides' volleys were under way";
  EXPECT_EQ(ballsWith, ballsWithout);
  // Exact equality, with no tolerance: the slightest drift in a position fails, and so does one
  // extra ball node, since the lengths would differ.
  EXPECT_EQ(with, without);
}

TEST(MatchJuice, ACrossingPunchesAndFlashesTheGatesSkinNotItsTrigger) {
  GameWorld w;
  w.tapEmpty();
  const std::vector<Multiplicator*> gates = shownGates(w);
  ASSERT_FALSE(gates.empty());
  w.world().stepSeconds(0.5);  // the gates have grown in
  Multiplicator& gate = *gates[0];
  const engine::Vec3 gateScale = gate.node().localScale();
  // Taken from the tier's data rather than from the skin, so the last check proves a return to the
  // tier's own colour.
  const engine::Color tierColor = w.pref().mutiplicatorsData.at(gate.id).material->color;
  ASSERT_NE(&gate.skin->node(), &gate.node()) << "the skin is a child, free to punch";

  juice(w).GateCrossed(gate, 2);
  // Short enough to land inside the punch. The wait further down adds the full gatePunchSeconds,
  // so the second look comes 0.05 s after the punch should be over.
  w.world().stepSeconds(0.05);
  EXPECT_GT(gate.skin->node().localScale().x, 1.05f);
  EXPECT_NE(gate.skin->material().color, tierColor) << "flashing";
  EXPECT_EQ(gate.node().localScale(), gateScale) << "the trigger keeps its size";

  w.world().stepSeconds(juice(w).gatePunchSeconds);
  EXPECT_FLOAT_EQ(gate.skin->node().localScale().x, 1);
  EXPECT_EQ(gate.skin->material().color, tierColor);
}

TEST(MatchJuice, RisingLabelsAddUpAGatesCrossingsAndStayWithinTheirPool) {
  GameWorld w;
  w.tapEmpty();
  const std::vector<Multiplicator*> gates = shownGates(w);
  ASSERT_GE(gates.size(), 2u);
  MatchJuice& j = juice(w);
  // Both calls come before any frame runs, so they fall in the same moment and must merge: 2 + 3
  // shows as "+5".
  j.GateCrossed(*gates[0], 2);
  j.GateCrossed(*gates[0], 3);
  w.world().stepFrames(1);
  EXPECT_EQ(j.risingLabels(), 1) << "crossings of one gate in one moment share a label";
  bool found = false;
  for (const auto& child : w.node("/MatchJuice/FloatingTexts").children())
    if (child->activeSelf()) found = found || child->getComponent<engine::TextLabel3D>()->text() == "+5";
  EXPECT_TRUE(found);
  // It starts clear of the gate's own value label, even at its pop's largest, so the gate's
  // number stays readable while the "+N" rises.
  const engine::Node& value = *gates[0]->node().find("Skin")->find("Value");
  // Top edge of the value label: its centre plus half its font size.
  const float valueTop = value.position().y + value.getComponent<engine::TextLabel3D>()->fontSize() * 0.5f;
  for (const auto& child : w.node("/MatchJuice/FloatingTexts").children())
    if (child->activeSelf()) {
      // The label's own scale is included because it pops: a font size of 1 at scale 1.2 reaches
      // 0.6 below its centre, not 0.5.
      const float half = child->getComponent<engine::TextLabel3D>()->fontSize() * child->localScale().y * 0.5f;
      EXPECT_GE(child->position().y - half, valueTop) << "the \"+N\" covers its gate's value";
    }

  // A storm of crossings over every gate: never more labels than the pool holds.
  const int pool = static_cast<int>(w.node("/MatchJuice/FloatingTexts").childCount());
  // 30 frames of 40 crossings make 1200, dealt to the gates in turn: with four gates, k = 5 goes
  // to gates[1]. The bound is checked each frame, while labels are still rising.
  for (int frame = 0; frame < 30; ++frame) {
    for (int k = 0; k < 40; ++k) j.GateCrossed(*gates[static_cast<std::size_t>(k) % gates.size()], 1);
    w.world().stepFrames(1);
    EXPECT_LE(j.risingLabels(), pool);
  }
  // Counted from the last crossing, so even the youngest label has had its full time to rise.
  w.world().stepSeconds(j.floatSeconds + 0.1);
  EXPECT_EQ(j.risingLabels(), 0);
}

TEST(MatchJuice, PushesShakeTheBarsSkinAndThePictureWithinTheirCaps) {
  GameWorld w;
  w.tapEmpty();
  MatchJuice& j = juice(w);
  engine::Node& bar = w.game().levelManager->centralBar->node();
  engine::Camera& camera = *j.camera;
  const engine::Vec3 cameraAt = camera.node().position();

  j.BarPushed(0.06f);
  EXPECT_GT(j.barShake(), 0);
  EXPECT_EQ(j.screenShake(), 0) << "one ball's push does not shake the picture";
  // 200 pushes of 0.06 add up to 12 with no frame between them to let the shake fade, so only the
  // caps can hold the values down.
  for (int i = 0; i < 200; ++i) j.BarPushed(0.06f);
  EXPECT_LE(j.barShake(), j.barShakeMax);
  EXPECT_GT(j.screenShake(), 0) << "a run of pushes does";
  EXPECT_LE(j.screenShake(), 1);
  // The shake values change inside BarPushed, but the offsets they cause are looked for only after
  // frames have run.
  w.world().stepFrames(2);
  EXPECT_NE(j.barSkin->node().localPosition(), engine::Vec3(0, 0, 0));
  EXPECT_EQ(bar.position().x, 0) << "the bar's collider stays put";
  EXPECT_NE(camera.drawShift(), engine::Vec2(0, 0));
  EXPECT_EQ(camera.node().position(), cameraAt) << "only the drawing moves";

  w.world().stepSeconds(2);
  // The bar's shake need only come close to zero, while the picture's must reach it exactly.
  EXPECT_NEAR(j.barShake(), 0, 1e-4);
  EXPECT_EQ(j.screenShake(), 0);
}

TEST(MatchJuice, TheLevelBannerSweepsAcrossWithoutHoldingTheMatchStart) {
  GameWorld w([](engine::MemoryStore& s) { s.setInt("Level", 4); });
  ASSERT_FALSE(w.game().AdaptiveAI);
  MatchJuice& j = juice(w);
  w.tapEmpty();
  EXPECT_TRUE(w.game().gameOn) << "the match starts in the frame of the tap, as always";
  ASSERT_TRUE(j.levelBanner->node().activeInHierarchy());
  EXPECT_EQ(j.levelBannerText->text(), "关卡 4");
  engine::TextTable::shared().setLanguage("en");
  // Called directly to write the banner's text again in the new language. The sweep is measured
  // from this call on.
  j.MatchStarting(4);
  EXPECT_EQ(j.levelBannerText->text(), "Level 4") << "the banner speaks the player's language";
  // The table is shared rather than owned by this world, so the language is put back before
  // anything else reads it.
  engine::TextTable::shared().setLanguage("zh");
  // Read before any frame runs, so this is where the sweep begins. Half of bannerSeconds later the
  // banner must be within 30 of the middle, and after one and a half times bannerSeconds it must
  // be gone.
  const float enter = j.levelBanner->anchoredPosition().x;
  w.world().stepSeconds(j.bannerSeconds * 0.5);
  EXPECT_LT(enter, -100) << "it comes in from the left";
  EXPECT_NEAR(j.levelBanner->anchoredPosition().x, 0, 30) << "it reads in the middle";
  w.world().stepSeconds(j.bannerSeconds);
  EXPECT_FALSE(j.levelBanner->node().activeInHierarchy());
}

TEST(MatchJuice, AWinThrowsConfettiALossVeilsTheArenaAndARestartClearsBoth) {
  GameWorld w;
  MatchJuice& j = juice(w);
  w.tapEmpty();
  w.game().GameWin();
  EXPECT_GT(j.confetti->aliveCount(), 0);
  EXPECT_GT(j.screenShake(), 0.5f);
  // Waits for the win screen without fixing its delay; the 600-frame cap leaves a screen that
  // never opens to the assertion below.
  for (int i = 0; i < 600 && !w.menu().winMenu->activeSelf(); ++i) w.world().stepFrames(1);
  ASSERT_TRUE(w.menu().winMenu->activeSelf());
  w.world().stepFrames(1);
  EXPECT_GT(j.winConfetti->aliveCount(), 0) << "the win screen's own shower";
  w.game().ReturnToMainMenuAndRestartGame();
  // No frame runs after the restart, so the call itself must clear the effects rather than let
  // them fade out.
  EXPECT_EQ(j.screenShake(), 0);
  EXPECT_EQ(j.confetti->aliveCount(), 0) << "none falls on the main screen";
  EXPECT_EQ(j.winConfetti->aliveCount(), 0);

  // The second match is played in the same world, so the veil has to work from the state the
  // restart left behind.
  w.tapEmpty();
  w.game().GameLose();
  w.world().stepSeconds(j.fadeSeconds + 0.1);
  ASSERT_TRUE(j.arenaFade->node().activeInHierarchy());
  EXPECT_NEAR(j.arenaFade->alpha(), j.fadeAlpha, 1e-3);
  w.game().ReturnToMainMenuAndRestartGame();
  EXPECT_FALSE(j.arenaFade->node().activeInHierarchy());
}

TEST(MatchJuice, TheOpponentOfAFirstMatchHoldsItsFireForSeconds) {
  // A new player's first match: nothing comes from the opponent while the player finds the
  // controls (the shipped opening delay plus its aim).
  GameWorld w;
  // The hold is expected of a first match, so the test stops here if the world did not start at
  // level 1.
  ASSERT_EQ(w.game().level, 1);
  Player& ia = *w.game().levelManager->iaScript;
  w.tapEmpty();
  w.world().stepSeconds(2.5);
  // childCount includes inactive children, so this asks that no ball was even created, not just
  // that none is in flight.
  EXPECT_EQ(ia.ballContainer->childCount(), 0u);
  EXPECT_GE(ia.timeBeforeIAFirstShoot, 2.0f);
}

}  // namespace
