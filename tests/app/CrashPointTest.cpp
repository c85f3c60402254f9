// A scripted run of the program killed just before and just after each commit to its store (as a
// crash or a power cut would stop it): the program started again on the same folder, as the
// player would, finds whole events only, and the analytics file never reports a match the store
// does not hold.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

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

// The player's state a headless run prints at its end.
bool readSummary(const std::string& output, Saved* saved) {
  static const std::regex line(R"(level (\d+), coins (\d+), ball level (\d+), rating (-?\d+))");
  std::smatch m;
  if (!std::regex_search(output, m, line)) return false;
  *saved = {std::stoll(m[1]), std::stoll(m[2]), std::stoll(m[3]), std::stoll(m[4])};
  return true;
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

    // The restart: it must open the store as it was left (no file moved aside, no value
    // corrected, the folder's lock gone with the killed run) and read the state from it.
    const auto [restartCode, restart] = support::runProgram("--headless --seconds 1" + folder);
    ASSERT_EQ(restartCode, 0) << restart;
    EXPECT_EQ(restart.find("[warning]"), std::string::npos) << restart;
    EXPECT_EQ(restart.find("[error]"), std::string::npos) << restart;
    Saved s;
    ASSERT_TRUE(readSummary(restart, &s)) << restart;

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
