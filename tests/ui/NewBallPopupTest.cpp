// The new-ball popup in the game scene: it shows with its animation when a ball level is won,
// keeps the ad button off meanwhile, and its hide animation takes it away after 2 s.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "support/GameWorld.h"
#include "tween/MagicUIElement.h"
#include "ui/MenuManager.h"
#include "engine/motion/TweenManager.h"

using support::GameWorld;

TEST(NewBallPopup, ShowsAnimatedThenHidesAfterTwoSeconds) {
  GameWorld w([](engine::MemoryStore&) {}, [](support::FakePublisherSdk& sdk) { sdk.rewardedAvailable = true; });
  w.world().stepSeconds(1);
  engine::Node& popup = w.node("/Canvas/NewBallPopup");
  EXPECT_FALSE(popup.activeInHierarchy());

  w.game().UpgradeBallLevel();
  EXPECT_TRUE(popup.activeInHierarchy());
  EXPECT_LT(popup.localScale().x, 0.5f);  // it starts small and grows
  EXPECT_FALSE(w.menu().upgradeBallAdButton->interactable());
  const float start = popup.localScale().x;
  w.world().stepSeconds(0.2);
  EXPECT_GT(popup.localScale().x, start + 0.4f);
  w.world().stepSeconds(0.5);
  EXPECT_NEAR(popup.localScale().x, 1.0f, 0.06f);  // at full size, bobbing gently
  EXPECT_NEAR(w.node("/Canvas/NewBallPopup/BallTextPopup").getComponent<engine::Text>()->alpha(), 1.0f, 1e-3f);
  EXPECT_TRUE(popup.activeInHierarchy());

  w.world().stepSeconds(1.4);  // 2.1 s: the hide animation plays
  EXPECT_TRUE(popup.activeInHierarchy());
  EXPECT_LT(popup.getComponent<engine::Image>()->alpha(), 0.9f);
  w.world().stepSeconds(0.4);
  EXPECT_FALSE(popup.activeInHierarchy());
  EXPECT_EQ(w.scene().system<engine::TweenManager>().isTweening(w.menu().magicUiNewBall->tweenId(MagicUIElement::Categorie::Idle, 0)), false);
}
