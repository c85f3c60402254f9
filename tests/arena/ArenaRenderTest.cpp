// The arena as the player sees it during a match, drawn offscreen from the real game scene: the
// floor and walls blue on the human's side of the bar and red on the AI's, the bar white, and
// the split following the bar when it moves. Set TUGSHOT_PICTURES=DIR to keep the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "arena/Level.h"
#include "arena/LevelManager.h"
#include "arena/Multiplicator.h"
#include "engine/core/Node.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/SceneRenderer.h"
#include "game/GameManager.h"
#include "game/PrefAndConst.h"
#include "support/GamePicture.h"
#include "support/GameWorld.h"
#include "ui/CameraManager.h"

namespace {

using engine::Color;
using engine::Vec3;

using Shot = support::GamePicture;

bool bluish(Color c) { return c.b > c.r + 0.2f; }
bool reddish(Color c) { return c.r > c.b + 0.2f; }
bool white(Color c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; }

std::string rgb(Color c) {
  return std::to_string(int(c.r * 255)) + "," + std::to_string(int(c.g * 255)) + "," + std::to_string(int(c.b * 255));
}

TEST(ArenaPicture, EachSideOfTheBarInItsColourAndTheWholeArenaInView) {
  support::GameWorld w;
  w.tapEmpty();
  w.world().stepSeconds(1.2);  // the camera has reached the in-match pose
  Shot shot(w);
  shot.take("arena-match");
  // All four corners of the arena are on screen.
  for (Vec3 corner : {Vec3(-5.4f, -10.1f, 0), Vec3(5.4f, -10.1f, 0), Vec3(-5.4f, 10.1f, 0), Vec3(5.4f, 10.1f, 0)}) shot.at(corner);
  const Color humanFloor = shot.at({1.5f, -3.9f, 0}), aiFloor = shot.at({-1.5f, 3.9f, 0});
  EXPECT_TRUE(bluish(humanFloor)) << rgb(humanFloor);
  EXPECT_TRUE(reddish(aiFloor)) << rgb(aiFloor);
  EXPECT_TRUE(white(shot.at({2.0f, 0, 0}))) << rgb(shot.at({2.0f, 0, 0}));
  EXPECT_TRUE(bluish(shot.at({-5.2f, -4, 0}))) << rgb(shot.at({-5.2f, -4, 0}));
  EXPECT_TRUE(reddish(shot.at({-5.2f, 4, 0}))) << rgb(shot.at({-5.2f, 4, 0}));

  // Pushed up by 2: the floor under its old place is the human's now.
  const Color before = shot.at({-1.5f, 1.0f, 0});
  EXPECT_TRUE(reddish(before)) << rgb(before);
  w.game().levelManager->MoveCentralBar(2.0f);
  shot.take("arena-pushed");
  const Color after = shot.at({-1.5f, 1.0f, 0});
  EXPECT_TRUE(bluish(after)) << rgb(after);
  EXPECT_TRUE(bluish(shot.at({5.2f, 1.0f, 0})));
  EXPECT_TRUE(white(shot.at({2.0f, 2.0f, 0})));
  EXPECT_TRUE(reddish(shot.at({-1.5f, 3.9f, 0})));
}

TEST(ArenaPicture, ShownGatesShowTheirTierColourAndLabel) {
  support::GameWorld w;
  w.tapEmpty();
  Level& level = *w.game().levelManager->actualLevel;
  // Every other line, as a match hands them out, with tiers from weakest to strongest.
  int tier = 0;
  std::vector<Multiplicator*> shown;
  for (size_t i = 0; i < level.allLinesMultiplicator.size(); i += 2)
    for (auto& gate : level.allLinesMultiplicator[i].multiplicators) {
      gate->SetValue(tier++ % static_cast<int>(w.pref().mutiplicatorsData.size()));
      gate->ActivateMultiplicator();
      shown.push_back(gate.get());
    }
  w.world().stepSeconds(1.2);
  Shot shot(w);
  shot.take("arena-gates");
  for (Multiplicator* gate : shown) {
    const Vec3 c = gate->node().position();
    const Color side = shot.at(c + Vec3(0.6f, 0, 0));
    const Color floor = shot.at(c + Vec3(0, 0.6f, 0));
    EXPECT_GT(std::abs(side.g - floor.g) + std::abs(side.r - floor.r), 0.15f) << gate->node().path() << " " << rgb(side);
    // Some white of the label near the middle.
    bool label = false;
    for (float dx = -0.3f; dx <= 0.3f && !label; dx += 0.02f) label = white(shot.at(c + Vec3(dx, 0, 0)));
    EXPECT_TRUE(label) << gate->node().path();
  }
}

TEST(ArenaPicture, AMysteryCoverHidesTheValueAndTheBoostGlowsAroundTheGate) {
  support::GameWorld w;
  w.tapEmpty();
  w.world().stepSeconds(0.5);
  Level& level = *w.game().levelManager->actualLevel;
  const int top = static_cast<int>(w.pref().mutiplicatorsData.size()) - 1;
  Multiplicator& covered = *level.allLinesMultiplicator[1].multiplicators[0];
  Multiplicator& boosted = *level.allLinesMultiplicator[3].multiplicators[0];
  for (Multiplicator* gate : {&covered, &boosted}) {
    gate->SetValue(top);
    gate->ActivateMultiplicator();
  }
  covered.mystery->setActive(true);
  boosted.ShowX10Fx();
  w.world().stepSeconds(0.5);
  Shot shot(w);
  shot.take("arena-mystery-and-boost");
  const Vec3 c = covered.node().position();
  for (float dx = -0.3f; dx <= 0.3f; dx += 0.02f) {
    const Color seen = shot.at(c + Vec3(dx, 0, 0));
    EXPECT_FALSE(white(seen)) << "the value shows through the cover at " << dx;
  }
  // The glow: warm yellow just past the gate's end and its rim, where the floor would show otherwise.
  const auto* box = dynamic_cast<const engine::BoxCollider2D*>(boosted.colid.get());
  ASSERT_NE(box, nullptr);
  const Color glow = shot.at(boosted.node().position() + Vec3(-box->size().x / 2 - 0.13f, 0, 0));
  EXPECT_TRUE(glow.r > 0.6f && glow.g > 0.5f && glow.b < 0.5f) << rgb(glow);
}

}  // namespace
