// A scripted run of the program killed just before and just after each commit to its store (as a
// crash or a power cut would stop it): the store the next start opens holds whole events only,
// and the analytics file never reports a match the store does not hold.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/SqliteStore.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct Tuning {
  long long priceBall, winGains, baseElo, eloGain, eloLoss;
};

// The economy's values, read from the shipped game scene.
Tuning shippedTuning() {
  std::ifstream in(fs::path(TUGSHOT_SOURCE_DIR) / "data/scenes/game.json");
  const json scene = json::parse(in);
  for (const json& node : scene["nodes"])
    for (const json& c : node.value("components", json::array()))
      if (c["type"] == "PrefAndConst") {
        const json& f = c["fields"];
        return {f["priceBall"], f["winGains"], f["baseElo"], f["eloGain"], f["eloLoss"]};
      }
  throw std::runtime_error("no PrefAndConst in the game scene");
}

long long ballPrice(const Tuning& t, int ballLevel) {
  return static_cast<long long>(static_cast<float>(t.priceBall) * std::pow(static_cast<float>(ballLevel + 1), 1.5f));
}

struct Saved {
  long long level = 0, coins = 0, ballLevel = 0, rating = 0;
};

// What the next start of the game reads, with the game's defaults for absent keys.
Saved reopen(const fs::path& folder, const Tuning& t) {
  engine::Log::Capture log;
  const auto store = engine::SqliteStore::openInFolder(folder);
  EXPECT_TRUE(store->persistent() && !store->movedAsideTo()) << log.text();
  Saved s;
  s.level = store->getInt("Level", 1);
  s.coins = store->getInt("Monay", 0);
  s.ballLevel = store->getInt("BallLevel", 0);
  s.rating = store->getInt("Elo", static_cast<int>(t.baseElo + t.winGains * s.level));
  return s;
}

TEST(CrashPoints, EveryRestartFindsWholeEventsAndNoReportAheadOfTheStore) {
  const Tuning t = shippedTuning();
  constexpr long long addedCoins = 9000;  // five ball levels at the shipped price
  const std::string run = "--headless --autoplay --seed 3 --seconds 15 --add-coins " + std::to_string(addedCoins);
  int killed = 0;
  for (int point = 1; point <= 60; ++point) {
    SCOPED_TRACE("kill point " + std::to_string(point));
    support::ScratchDir dir;
    const std::string folder = " --data-dir '" + dir.path().string() + "'";
    const auto [code, output] = support::runCommand("TUGSHOT_KILL_AT_COMMIT=" + std::to_string(point) + " '" +
                                                    TUGSHOT_BINARY + "' " + run + folder);
    const bool wasKilled = code == -1 || code == 128 + 9;  // ended by SIGKILL, not by an exit
    if (!wasKilled) {
      ASSERT_EQ(code, 0) << output;
      break;  // the run had fewer commit points than this
    }
    ++killed;

    const Saved s = reopen(dir.path(), t);

    // The saved state must be a sum of whole events: w wins, l losses, the coins added once (or
    // not yet), and each ball level paid for.
    const long long wins = s.level - 1;
    const long long ratingFromWins = t.baseElo + t.winGains + wins * t.eloGain;
    ASSERT_NE(t.eloLoss, 0);
    const long long lossRating = s.rating - ratingFromWins;
    ASSERT_EQ(lossRating % t.eloLoss, 0) << "a rating that no whole number of losses gives: " << s.rating;
    const long long losses = lossRating / t.eloLoss;
    ASSERT_GE(losses, 0);
    long long spent = 0;
    for (int b = 0; b < s.ballLevel; ++b) spent += ballPrice(t, b);
    const long long earned = wins * t.winGains + losses * (t.winGains / 2) - spent;
    EXPECT_TRUE(s.coins == earned || s.coins == earned + addedCoins)
        << "coins " << s.coins << " are not whole events (" << earned << " earned)";

    long long reportedWins = 0, reportedLosses = 0;
    std::ifstream analytics(dir / "analytics.jsonl");
    for (std::string text; std::getline(analytics, text);) {
      const json event = json::parse(text);
      if (event["event"] == "OnGameFinished") ++(event["levelComplete"] ? reportedWins : reportedLosses);
    }
    EXPECT_LE(reportedWins, wins);
    EXPECT_LE(reportedLosses, losses);
    EXPECT_GE(reportedWins + reportedLosses + 1, wins + losses) << "at most the last event is unreported";
  }
  // Start-up, the added coins, five purchases and a win: sixteen points.
  EXPECT_GE(killed, 14) << "the scripted run should pass many commit points";
}

}  // namespace
