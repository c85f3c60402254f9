// The built program playing on its own: headless, the bot plays whole matches from the start tap
// to the outcome and on to the next one, and the local publisher services write each match's
// start and end to the analytics file in the saves folder.
#include <gtest/gtest.h>

#include "support/RunProgram.h"
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using support::runProgram;

TEST(MatchFlowProgram, TheBotPlaysWholeMatchesAndEachOneIsReportedToAnalytics) {
  const std::filesystem::path saves =
      std::filesystem::temp_directory_path() / ("tugshot-autoplay-" + std::to_string(::getpid()));
  std::filesystem::remove_all(saves);
  // Coins for a few bigger volleys, which the bot buys first, so matches end in well under a minute.
  const auto [code, output] =
      runProgram("--headless --autoplay --seconds 120 --seed 7 --add-coins 100000 --data-dir '" + saves.string() + "'");
  ASSERT_EQ(code, 0) << output;
  EXPECT_NE(output.find("autoplay: "), std::string::npos) << output;

  std::ifstream in(saves / "analytics.jsonl");
  ASSERT_TRUE(in) << "no analytics file in " << saves;
  std::vector<nlohmann::json> events;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) events.push_back(nlohmann::json::parse(line));
  std::filesystem::remove_all(saves);

  int started = 0, finished = 0, won = 0;
  int level = 1;
  for (const auto& e : events) {
    const std::string name = e.at("event");
    if (name == "OnGameStarted") {
      ++started;
      EXPECT_EQ(e.at("levelNumber"), std::to_string(level));
      EXPECT_EQ(started, finished + 1) << "a match starts only after the last one ended";
    } else if (name == "OnGameFinished") {
      ++finished;
      EXPECT_EQ(finished, started);
      EXPECT_EQ(e.at("levelNumber"), std::to_string(level)) << "the level just played";
      EXPECT_EQ(e.at("score"), 0);
      if (e.at("levelComplete").get<bool>()) {
        ++won;
        ++level;
      }
    }
  }
  EXPECT_GE(finished, 2) << output;
  EXPECT_GE(started, finished);
  EXPECT_NE(output.find(std::to_string(won) + " won"), std::string::npos) << output;
}

}  // namespace
