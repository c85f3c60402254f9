// The first-time player's hand: it shows how to shoot at the first matches, steps aside when
// the player aims, goes when the player fires, and stays away once enough volleys are stored.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"
#include "game/GameManager.h"
#include "support/GameWorld.h"
#include "ui/TutorialHand.h"

namespace {

using support::GameWorld;

void shoot(GameWorld& w) {
  w.world().stepSeconds(0.6);
  w.world().press({540, 700});
  w.world().drag({500, 700}, 3);
  w.world().release();
}

TEST(TutorialHand, ShowsTheDragAtTheFirstMatchAndGoesOnceThePlayerFires) {
  GameWorld w;
  TutorialHand& hand = *w.game().tutorialHand;
  EXPECT_FALSE(hand.shown()) << "not on the main screen";
  w.tapEmpty();
  ASSERT_TRUE(hand.shown());
  const float x0 = hand.hand->anchoredPosition().x;
  w.world().stepSeconds(hand.loopSeconds * 0.3);
  EXPECT_GT(std::abs(hand.hand->anchoredPosition().x - x0), 50) << "the hand drags";

  shoot(w);
  EXPECT_FALSE(hand.shown());
  EXPECT_EQ(w.store().getInt(TutorialHand::kStoreKey, 0), 1);
  w.world().stepSeconds(1);
  EXPECT_FALSE(hand.shown()) << "gone for the rest of the match";
}

TEST(TutorialHand, StaysAwayOnceThePlayerHasFiredEnoughVolleys) {
  GameWorld w([](engine::MemoryStore& s) { s.setInt(TutorialHand::kStoreKey, 2); });
  TutorialHand& hand = *w.game().tutorialHand;
  ASSERT_EQ(hand.volleysToLearn, 3);
  w.tapEmpty();
  ASSERT_TRUE(hand.shown()) << "two volleys are not yet enough";
  shoot(w);
  EXPECT_EQ(w.store().getInt(TutorialHand::kStoreKey, 0), 3);
  w.game().AbandonMatch();
  w.tapEmpty();
  EXPECT_FALSE(hand.shown());
}

}  // namespace
