/*
 * Checks the balance runner from two sides: in process, that its plan splits the matches asked
 * into careers, and through the built program, that a small run leaves a results file, a printed
 * table and a chart. Only the second test starts the program; it works in a scratch folder and
 * reads the JSON lines back from there.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/BalanceRunner.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

namespace {

TEST(BalanceRunner, PlansCareersPerSkillAndCohortUpToTheMatchesAsked) {
  app::Options o;
  o.matches = 250;
  const auto careers = app::BalanceRunner::plan(o);
  // Every skill, in cohorts 00 (careers of 40) and 03 (careers of 100).
  int fixed = 0, adaptive = 0;
  // Whatever is not cohort 03 is summed as fixed, so careers in an unexpected cohort would push
  // that total past 750.
  for (const auto& c : careers) (c.cohort == "03" ? adaptive : fixed) += c.matches;
  EXPECT_EQ(fixed, 3 * 250);
  EXPECT_EQ(adaptive, 3 * 250);
  EXPECT_EQ(careers.size(), 3u * (7 + 3));  // 6 × 40 + 10, and 2 × 100 + 50

  o.skill = "casual", o.cohort = "02", o.matches = 25, o.seed = 7, o.levels = std::pair{10, 20};
  const auto band = app::BalanceRunner::plan(o);
  ASSERT_EQ(band.size(), 3u);  // 10 + 10 + 5
  EXPECT_EQ(band[2].matches, 5);
  // The seed goes up with the career's index: the third one gets 7 + 2.
  EXPECT_EQ(band[2].seed, 9u);
  EXPECT_EQ(band[0].levels, std::pair(10, 20));
}

TEST(BalanceRunner, TheProgramWritesOneLinePerMatchATableAndCharts) {
  support::ScratchDir dir;
  const std::string out = (dir / "run.jsonl").string();
  const auto [code, output] =
      support::runProgram("--balance --matches 2 --skill expert --cohort 00 --levels 1-2 --jobs 2 --out '" + out + "'");
  ASSERT_EQ(code, 0) << output;
  EXPECT_NE(output.find("2/2 matches"), std::string::npos) << output;
  EXPECT_NE(output.find("skill   cohort  levels  matches   won %"), std::string::npos) << output;
  std::ifstream in(out);
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 2u);
  for (const char* key : {"seed", "cohort", "skill", "level", "ratingBefore", "ratingAfter", "won", "seconds", "shots",
                          "peakBalls", "bestTier", "coins"})
    EXPECT_TRUE(lines[0].contains(key)) << key;
  EXPECT_EQ(lines[1]["match"], 2);
  EXPECT_TRUE(std::filesystem::exists(dir / "run-winrate.png"));

  // The folders in this path do not exist: the run must end with code 1 and name the option.
  const auto [badCode, badOutput] = support::runProgram("--balance --matches 1 --out '" + (dir / "no/such/dir/x.jsonl").string() + "'");
  EXPECT_EQ(badCode, 1);
  EXPECT_NE(badOutput.find("--out"), std::string::npos) << badOutput;
}

}  // namespace
