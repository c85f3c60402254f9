/*
 * Checks how match records are summed into rows by skill, cohort and level band, and into careers
 * that follow a player over many matches. The expected numbers belong to one fixture of eleven
 * records, which each test that needs it reads afresh, so a changed fixture line changes the
 * expectations here. The remaining tests cover the small statistics helpers, a record's round trip
 * through text and the charts.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/BalanceReport.h"
#include "app/MatchRecord.h"
#include "support/ScratchDir.h"

namespace {

// A file that does not open gives an empty list rather than an error; the check for eleven records
// catches that. Blank lines are skipped, since fromLine throws on text that is not a record.
std::vector<MatchRecord> fixtureMatches() {
  std::ifstream in(std::string(TUGSHOT_SOURCE_DIR) + "/tests/fixtures/balance/matches.jsonl");
  std::vector<MatchRecord> records;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) records.push_back(MatchRecord::fromLine(line));
  return records;
}

// Points into rows, which must outlive the result; null when no row has all three keys.
const BalanceReport::Row* findRow(const std::vector<BalanceReport::Row>& rows, const std::string& skill,
                                  const std::string& cohort, const std::string& band) {
  for (const auto& r : rows)
    if (r.skill == skill && r.cohort == cohort && r.band == band) return &r;
  return nullptr;
}

TEST(BalanceReport, SumsUpMatchLinesBySkillCohortAndLevelBand) {
  const BalanceReport report(fixtureMatches());
  ASSERT_EQ(report.records().size(), 11u);
  const auto rows = report.rows();
  // Novices first, then casual players, then experts, whatever the order of the lines.
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows.front().skill, "novice");
  EXPECT_EQ(rows.back().skill, "expert");

  const auto* early = findRow(rows, "novice", "00", "1-3");
  ASSERT_TRUE(early);
  EXPECT_EQ(early->matches, 4);
  EXPECT_DOUBLE_EQ(early->winRate, 0.5);
  // With an even count the median is the mean of the middle two: (30 + 40) / 2.
  EXPECT_DOUBLE_EQ(early->median, 35);  // 20, 30, 40, 100
  EXPECT_DOUBLE_EQ(early->p90, 100);
  EXPECT_DOUBLE_EQ(early->longest, 100);
  const auto* later = findRow(rows, "novice", "00", "4-9");
  ASSERT_TRUE(later);
  EXPECT_EQ(later->matches, 1);
  EXPECT_DOUBLE_EQ(later->winRate, 0);
  const auto* casual = findRow(rows, "casual", "02", "10-20");
  ASSERT_TRUE(casual);
  EXPECT_DOUBLE_EQ(casual->longest, 300.5);
  EXPECT_EQ(findRow(rows, "expert", "03", "31+")->matches, 3);
}

TEST(BalanceReport, FollowsCareersFirstMatchesOffersAndTheAdaptiveRating) {
  const BalanceReport report(fixtureMatches());
  const auto careers = report.careers();
  ASSERT_EQ(careers.size(), 3u);
  const auto& novice = careers[0];
  EXPECT_EQ(novice.skill, "novice");
  EXPECT_EQ(novice.careers, 2);
  EXPECT_DOUBLE_EQ(novice.firstWin, 0.5);
  EXPECT_EQ(novice.matchesLate, 0);
  EXPECT_FALSE(novice.reached100);
  const auto& casual = careers[1];
  EXPECT_DOUBLE_EQ(casual.lastChance, 0.5);
  EXPECT_EQ(casual.timedOut, 1);
  const auto& expert = careers[2];
  EXPECT_EQ(expert.cohort, "03");
  EXPECT_DOUBLE_EQ(expert.ratingAt40, 1110);   // matches 35 and 40
  EXPECT_DOUBLE_EQ(expert.ratingAt100, 1205);  // matches 95 and 100
  EXPECT_EQ(expert.matchesLate, 3);            // matches 40, 95, 100
  EXPECT_TRUE(expert.reached100);
  // Two wins among the three late matches counted above.
  EXPECT_NEAR(expert.lateWinRate, 2.0 / 3.0, 1e-12);

  const std::string table = report.table();
  // The novice row of the first test as text: the 0.5 win rate prints as 50.0, and the spacing is
  // part of the match, so a changed column width fails here.
  EXPECT_NE(table.find("novice  00      1-3           4    50.0      35.0   100.0   100.0"), std::string::npos) << table;
}

TEST(BalanceReport, PercentilesAndMediansOfSmallSets) {
  // An empty set gives 0 instead of failing.
  EXPECT_DOUBLE_EQ(BalanceReport::median({}), 0);
  EXPECT_DOUBLE_EQ(BalanceReport::median({7}), 7);
  // Unsorted input: taking the middle element as it stands would give 1.
  EXPECT_DOUBLE_EQ(BalanceReport::median({3, 1, 2}), 2);
  // The result is one of the values, not a point between two: 0.9 of ten values is the ninth,
  // where interpolation would give 9.1.
  EXPECT_DOUBLE_EQ(BalanceReport::percentile({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0.9), 9);
  EXPECT_DOUBLE_EQ(BalanceReport::percentile({5}, 0.9), 5);
  // The levels sit on the band edges, so a bound moved by one shows up: 3 and 4 part the first two
  // bands, 30 and 31 the last two.
  EXPECT_EQ(BalanceReport::bandOf(3), "1-3");
  EXPECT_EQ(BalanceReport::bandOf(4), "4-9");
  EXPECT_EQ(BalanceReport::bandOf(20), "10-20");
  EXPECT_EQ(BalanceReport::bandOf(30), "21-30");
  EXPECT_EQ(BalanceReport::bandOf(31), "31+");
}

TEST(MatchRecord, ReadsBackWhatItWritesAndRejectsIncompleteLines) {
  MatchRecord r;
  r.seed = 9, r.cohort = "03", r.skill = "casual", r.match = 4, r.level = 7, r.ratingBefore = 1300;
  r.ratingAfter = 1325, r.won = true, r.seconds = 31.5, r.shots = 14, r.peakBallsPlayer = 12, r.peakBallsIA = 8;
  r.bestTier = 2, r.coins = 100, r.lastChance = true;
  const MatchRecord back = MatchRecord::fromLine(r.toLine());
  // Comparing the two lines covers the written fields in one check.
  EXPECT_EQ(back.toLine(), r.toLine());
  EXPECT_NE(r.toLine().find("\"peakBalls\":{\"ia\":8,\"player\":12}"), std::string::npos) << r.toLine();
  // Valid JSON that lacks most fields must throw too, not be filled in with defaults.
  EXPECT_ANY_THROW(MatchRecord::fromLine(R"({"seed":1,"cohort":"00","skill":"novice"})"));
  EXPECT_ANY_THROW(MatchRecord::fromLine("not json"));
}

TEST(BalanceReport, DrawsItsThreeChartsWithGnuplot) {
  support::ScratchDir dir;
  const BalanceReport report(fixtureMatches());
  std::string message;
  // Needs gnuplot on the machine. The path is a prefix, to which each chart adds its own ending.
  ASSERT_TRUE(report.drawCharts((dir / "run").string(), message)) << message;
  for (const char* chart : {"run-winrate.png", "run-rating.png", "run-length.png"})
    EXPECT_GT(std::filesystem::file_size(dir / chart), 1000u) << chart;
}

}  // namespace
