// Coins paid fly to the counter, which counts up to the player's coins as they land; the
// coins are saved before any of that, and a spend shows at once.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/PrefAndConst.h"
#include "support/GameWorld.h"
#include "ui/CoinCounter.h"
#include "ui/MenuManager.h"

namespace {

using support::GameWorld;

// Reads each child's own active flag, so coins left inactive under the node after landing count as
// 0.
int flyingCoins(GameWorld& w) {
  int n = 0;
  for (const auto& child : w.node("/Canvas/CoinFlight").children()) n += child->activeSelf() ? 1 : 0;
  return n;
}

// std::stoi throws on text without a leading number and stops at the first non-digit, so these
// tests need plain digits: "1,000" would read as 1.
int shownNumber(GameWorld& w) { return std::stoi(w.menu().monayText->text()); }

TEST(CoinCounter, AWinsCoinsFlyToTheCounterWhichCountsUpToThem) {
  GameWorld w([](engine::MemoryStore& s) { s.setInt("Monay", 100); });
  CoinCounter& counter = *w.game().coinCounter;
  w.tapEmpty();
  w.game().GameWin();
  const int paid = 100 + w.pref().winGains;
  EXPECT_EQ(w.game().monay, paid);
  // No frame has run since GameWin, so neither the total nor the stored value can depend on the
  // flight ending.
  EXPECT_EQ(w.store().getInt("Monay", 0), paid) << "saved before the show";
  EXPECT_EQ(shownNumber(w), 100) << "the counter starts from what it showed";
  EXPECT_GE(flyingCoins(w), 3);

  int last = 100;
  bool rose = false;
  // The cap of 120 frames turns a flight that never ends into a failed check below instead of a
  // hang.
  for (int frame = 0; frame < 120 && counter.flying(); ++frame) {
    w.world().stepFrames(1);
    const int now = shownNumber(w);
    EXPECT_GE(now, last) << "it only counts up";
    EXPECT_LE(now, paid);
    // Needs a value strictly between the two ends. With a gain of 50, a jump from 100 straight to
    // 150 would leave this false, while one frame showing 120 sets it.
    rose = rose || (now > 100 && now < paid);
    last = now;
  }
  EXPECT_FALSE(counter.flying());
  EXPECT_TRUE(rose) << "it counts, rather than jumping";
  EXPECT_EQ(shownNumber(w), paid);
  EXPECT_EQ(flyingCoins(w), 0);
}

TEST(CoinCounter, CoinsSpentDuringAFlightAreNotShownAsWon) {
  GameWorld w([](engine::MemoryStore& s) { s.setInt("Monay", 1000); });
  CoinCounter& counter = *w.game().coinCounter;
  w.tapEmpty();
  w.game().GameWin();
  w.world().stepFrames(3);
  w.game().ChangeMonay(-500);  // a purchase while the coins are still flying
  w.world().stepSeconds(3);
  EXPECT_FALSE(counter.flying());
  // The total is 1000 + winGains - 500, so a count-up that kept the target it had at the win would
  // end 500 too high.
  EXPECT_EQ(shownNumber(w), w.game().monay);
}

TEST(CoinCounter, ASpendShowsAtOnceAndAPurchasePopsTheNewBallCount) {
  GameWorld w([](engine::MemoryStore& s) { s.setInt("Monay", 100000); });
  // Read before the purchase, so the check uses the price paid even if the next level costs
  // another amount.
  const int price = w.game().GetBallPrice();
  w.game().PayToUpgradeBallLevel();
  EXPECT_EQ(shownNumber(w), 100000 - price);
  EXPECT_EQ(flyingCoins(w), 0);
  engine::Node& count = w.menu().ballNumberText->node();
  w.world().stepFrames(1);
  EXPECT_GT(count.localScale().x, 1.1f) << "the new count pops";
  w.world().stepSeconds(1);
  EXPECT_FLOAT_EQ(count.localScale().x, 1);
}

}  // namespace
