// The player's state as the game manager loads it from the store and changes it.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/MemoryStore.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/PrefAndConst.h"
#include "support/GameWorld.h"
#include "ui/MenuManager.h"

namespace {

using support::GameWorld;

// Each test builds a fresh game world, whose optional callback fills the in-memory store before
// the game manager loads from it, and then compares three places that must agree: the manager's
// fields, the stored keys and the menu's labels and buttons. Changes go through the manager's
// methods or through taps on the menu, so loading, changing, committing and refreshing are covered
// together. The economy tests first fix the base price at 100, because the expected numbers depend
// on it. The last two feed values at the ends of the int range to both loading and arithmetic.
TEST(PersistedState, AFreshStoreGivesTheDefaults) {
  GameWorld w;
  const GameManager& gm = w.game();
  EXPECT_EQ(gm.level, 1);
  EXPECT_EQ(gm.monay, 0);
  EXPECT_EQ(gm.ballLevel, 0);
  EXPECT_EQ(gm.elo, w.pref().baseElo + w.pref().winGains);
  EXPECT_EQ(gm.playerName, "Player");
  EXPECT_EQ(gm.flagNumber, 250);
  EXPECT_TRUE(gm.hapticActived);
  EXPECT_TRUE(gm.soundActived);
  EXPECT_EQ(gm.cohortID, 0);
  // Loading writes the coins back, and only them.
  EXPECT_EQ(w.store().getInt("Monay", -1), 0);
  EXPECT_FALSE(w.store().hasKey("Level"));
}

// No Elo key is stored here, so the rating is derived from the loaded level: baseElo plus seven
// times winGains. A fresh store follows the same rule with level 1, which is why the test above
// expects a single winGains.
TEST(PersistedState, StoredValuesAreLoadedAndTheRatingDefaultsFromTheStoredLevel) {
  GameWorld w([](engine::MemoryStore& s) {
    s.setInt("Level", 7);
    s.setInt("Monay", 420);
    s.setInt("BallLevel", 2);
    s.setInt("Haptic", 0);
    s.setInt("Sound", 2);  // anything but 1 reads as off
    s.setString("PlayerName", "小明");
    s.setInt("FlagNumber", 12);
  });
  const GameManager& gm = w.game();
  EXPECT_EQ(gm.level, 7);
  EXPECT_EQ(gm.elo, w.pref().baseElo + w.pref().winGains * 7);
  EXPECT_EQ(gm.monay, 420);
  EXPECT_EQ(gm.ballLevel, 2);
  EXPECT_FALSE(gm.hapticActived);
  EXPECT_FALSE(gm.soundActived);
  EXPECT_EQ(gm.playerName, "小明");
  EXPECT_EQ(gm.flagNumber, 12);
  EXPECT_EQ(w.menu().monayText->text(), "420");
  EXPECT_EQ(w.menu().levelText->text(), "关卡 7");
}

TEST(PersistedState, ChangeMonayOfZeroStillRewritesTheStoreAndTheLabel) {
  GameWorld w([](engine::MemoryStore& s) { s.setInt("Monay", 40); });
  // Deleting the key and spoiling the label makes both writes visible. Without these two steps the
  // test would still pass if a change of 0 returned early.
  w.store().deleteKey("Monay");
  w.menu().monayText->setText("stale");
  w.game().ChangeMonay(0);
  // The fallback of -1 tells a missing key from a stored amount, so 40 can only come from a new
  // write.
  EXPECT_EQ(w.store().getInt("Monay", -1), 40);
  EXPECT_EQ(w.menu().monayText->text(), "40");
}

TEST(PersistedState, ChangeEloAddsAndStores) {
  GameWorld w;
  const int before = w.game().elo;
  w.game().ChangeElo(-15);
  EXPECT_EQ(w.game().elo, before - 15);
  EXPECT_EQ(w.store().getInt("Elo", 0), before - 15);
}

// The price table below is the one of a base price of 100 (the shipped price is a balance value
// and moves with the tuning); the upgrade offer is refreshed for it.
void priceBallAt100(GameWorld& w) {
  // The menu worked out its label and button state with the shipped price while the world was
  // built, so it has to be refreshed after the price changes.
  w.game().prefScript->priceBall = 100;
  w.menu().UpdateBallUpgrade();
}

TEST(Economy, BallPricesFollowTheSinglePrecisionTable) {
  GameWorld w;
  priceBallAt100(w);
  // The entries match 100 times (level + 1) to the power 1.5, cut to a whole number: level 1 gives
  // 282.8 and so 282, level 3 gives exactly 800.
  const int expected[] = {100, 282, 519, 800, 1118, 1469, 1852, 2262};
  for (int level = 0; level < 8; ++level) {
    // Setting the field directly skips payment and store, leaving the price to depend on the level
    // alone.
    w.game().ballLevel = level;
    EXPECT_EQ(w.game().GetBallPrice(), expected[level]) << "ball level " << level;
  }
}

TEST(Economy, BuyingABallLevelPaysRaisesAndRefreshesTheOffer) {
  GameWorld w([](engine::MemoryStore& s) { s.setInt("Monay", 400); });
  priceBallAt100(w);
  MenuManager& menu = w.menu();
  EXPECT_EQ(menu.priceText->text(), "100");
  EXPECT_TRUE(menu.upgradeBallMoneyButton->interactable());

  // Coins run 400 - 100 = 300 here, then 300 - 282 = 18 on the second tap; the price after that is
  // 519.
  w.tapNode("/Canvas/MainMenu/UpgradePanel/UpgradeMoney");
  EXPECT_EQ(w.game().monay, 300);
  EXPECT_EQ(w.game().ballLevel, 1);
  EXPECT_EQ(w.store().getInt("BallLevel", 0), 1);
  EXPECT_EQ(w.store().getInt("Monay", 0), 300);
  EXPECT_EQ(menu.priceText->text(), "282");
  EXPECT_EQ(menu.ballNumberText->text(), std::to_string(w.pref().baseBalls + 1) + " 球");
  EXPECT_FALSE(w.game().gameOn) << "a tap on a button starts no match";

  w.tapNode("/Canvas/MainMenu/UpgradePanel/UpgradeMoney");
  EXPECT_EQ(w.game().monay, 18);
  EXPECT_EQ(w.game().ballLevel, 2);
  // 18 coins buy nothing: the button is off and the "cannot afford" look shows.
  EXPECT_FALSE(menu.upgradeBallMoneyButton->interactable());
  EXPECT_FALSE(menu.avaibleBallNumber->activeSelf());
  EXPECT_TRUE(menu.unavaibleBallNumber->activeSelf());
}

// Guards the boundary: 100 coins against a price of 100 must count as enough, so the comparison
// has to include equality.
TEST(Economy, CoinsExactlyAtThePriceCanBuy) {
  GameWorld w([](engine::MemoryStore& s) { s.setInt("Monay", 100); });
  priceBallAt100(w);
  EXPECT_TRUE(w.menu().upgradeBallMoneyButton->interactable());
  EXPECT_TRUE(w.menu().avaibleBallNumber->activeSelf());
}

TEST(Economy, EachEventIsOneCommitAndIsReportedOnlyOnceKept) {
  GameWorld w([](engine::MemoryStore& s) { s.setInt("Monay", 400); });
  // Measures the difference in the commit counter around the event, so commits made while the
  // world was loading don't count.
  const auto commitsOf = [&](const std::function<void()>& event) {
    const int before = w.store().commits();
    event();
    return w.store().commits() - before;
  };
  // Two keys change in this purchase, Monay and BallLevel. One commit for both means the store
  // can't end up holding the payment without the level.
  EXPECT_EQ(commitsOf([&] { w.game().PayToUpgradeBallLevel(); }), 1) << "coins and ball level apart";
  EXPECT_EQ(commitsOf([&] { w.game().UpgradeBallLevel(); }), 1);
  EXPECT_EQ(commitsOf([&] {
              w.game().GameWin();
              EXPECT_EQ(w.sdk().count("OnGameFinished"), 1) << "the win is reported once its commit ends";
            }),
            1);
  EXPECT_EQ(w.store().getInt("Level", 0), 2);
  // The win raises the level from 1 to 2, yet the report must carry the 1 that was played.
  EXPECT_EQ(w.sdk().callsNamed("OnGameFinished").back().args[2], "1") << "reports the level it finished";
  EXPECT_EQ(commitsOf([&] { w.game().GameLose(); }), 1);
  EXPECT_EQ(w.sdk().count("OnGameFinished"), 2);
}

TEST(PersistedState, StoredValuesAreReadIntoTheirRangesWithOneLineEach) {
  // The capture has to exist before the world, since the values are loaded, and the lines logged,
  // during the world's construction.
  engine::Log::Capture log;
  GameWorld w([](engine::MemoryStore& s) {
    s.setInt("Level", INT_MAX);
    s.setString("Monay", "lots");
    s.setInt("BallLevel", -3);
    s.setInt("Elo", INT_MIN);
    s.setInt("FlagNumber", -1);
    s.setInt("Cohort", 9);
  });
  const GameManager& gm = w.game();
  // Out-of-range numbers land on the nearest bound, so -3 becomes ball level 0 and cohort 9
  // becomes kMaxCohort, while text under a number key reads as the default 0.
  EXPECT_EQ(gm.level, GameManager::kMaxLevel);
  EXPECT_EQ(gm.monay, 0);
  EXPECT_EQ(gm.ballLevel, 0);
  EXPECT_EQ(gm.elo, -GameManager::kEloBound);
  EXPECT_EQ(gm.flagNumber, 0);
  EXPECT_EQ(gm.cohortID, GameManager::kMaxCohort);
  for (const char* key : {"Level", "Monay", "BallLevel", "Elo", "FlagNumber", "Cohort"})
    EXPECT_EQ(log.count(std::string("Stored \"") + key + "\""), 1u) << key << "\n" << log.text();
}

TEST(Economy, CoinsRatingLevelAndPriceSaturateInsteadOfWrapping) {
  GameWorld w([](engine::MemoryStore& s) {
    // Starting 10 below the cap means that adding INT_MAX would overflow a plain int sum.
    s.setInt("Monay", GameManager::kMaxMonay - 10);
    s.setInt("Level", GameManager::kMaxLevel);
    s.setInt("Elo", GameManager::kEloBound - 1);
  });
  GameManager& gm = w.game();
  gm.ChangeMonay(INT_MAX);
  EXPECT_EQ(gm.monay, GameManager::kMaxMonay);
  gm.ChangeMonay(INT_MIN);
  EXPECT_EQ(gm.monay, 0) << "coins never go below 0";
  gm.ChangeElo(INT_MAX);
  EXPECT_EQ(gm.elo, GameManager::kEloBound);
  gm.GameWin();
  EXPECT_EQ(gm.level, GameManager::kMaxLevel);
  EXPECT_EQ(w.store().getInt("Level", 0), GameManager::kMaxLevel);
  gm.ballLevel = GameManager::kMaxBallLevel;
  EXPECT_GT(gm.GetBallPrice(), 0) << "a price never wraps negative";
  // At the highest ball level this base price takes the result past INT_MAX, so the conversion to
  // int has to be capped.
  w.pref().priceBall = 1'000'000;
  EXPECT_EQ(gm.GetBallPrice(), INT_MAX) << "beyond an int the price saturates: never affordable";
}

}  // namespace
