// The tween demo scene: its buttons play the card's lists.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/motion/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "game/GameContent.h"
#include "support/GameWorld.h"
#include "support/TestWorld.h"

namespace {

engine::Vec2 centre(engine::Scene& scene, const char* path) {
  engine::Vec2 sum{0, 0};
  for (engine::Vec2 corner : scene.find(path)->getComponent<engine::RectTransform>()->canvasCorners()) sum += corner;
  return sum / 4.0f;
}

}  // namespace

TEST(MagicUiDemo, ItsButtonsHideShowAndPulseTheCard) {
  support::TestWorld world;
  GameContent content(support::dataRoot());
  content.openScene(world.scene(), GameContent::kTweenDemoIndex);
  engine::Node* card = world.scene().find("/Canvas/Card");
  world.stepSeconds(1.5);
  EXPECT_TRUE(card->activeInHierarchy());

  world.tap(centre(world.scene(), "/Canvas/Buttons/HideButton"));
  world.stepSeconds(0.5);
  EXPECT_FALSE(card->activeSelf());  // the hide ends by switching the card off

  world.tap(centre(world.scene(), "/Canvas/Buttons/ShowButton"));
  EXPECT_TRUE(card->activeSelf());   // the show's start values switch it on again
  world.stepSeconds(1.5);
  EXPECT_NEAR(card->localEulerAngles().z, 0, 0.5);

  world.tap(centre(world.scene(), "/Canvas/Buttons/EventButton"));
  world.stepSeconds(0.1);
  EXPECT_GT(card->localScale().x, 1.05f);  // the punch
}
