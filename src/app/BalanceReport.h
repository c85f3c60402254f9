#pragma once
// What a balance run's match lines add up to: win rate and match length by skill, cohort and
// level band; first matches, the last-chance offer and the adaptive opponent's rating by skill
// and cohort; a text table of it all and three charts drawn with gnuplot.
#include <string>
#include <vector>

#include "app/MatchRecord.h"

class BalanceReport {
 public:
  struct Row {
    std::string skill, cohort, band;
    int matches = 0;
    double winRate = 0;  // 0..1
    double median = 0, p90 = 0, longest = 0;  // seconds of game time
  };
  struct Career {
    std::string skill, cohort;
    int careers = 0;        // careers seen (distinct seeds)
    double firstWin = 0;    // share of careers whose first match (match 1) was won
    double lastChance = 0;  // share of matches that showed the last-chance offer
    int timedOut = 0;
    // The rating over a career, for the adaptive opponent: mean rating after matches 31-40 and
    // 91-100, and the win rate over matches 40-100 (matchesLate of them).
    double ratingAt40 = 0, ratingAt100 = 0, lateWinRate = 0;
    int matchesLate = 0;
    bool reached100 = false;  // some career got to its 91st match
  };

  explicit BalanceReport(std::vector<MatchRecord> records) : records_(std::move(records)) {}

  // "1-3", "4-9", "10-20", "21-30", "31+".
  static std::string bandOf(int level);
  static double median(std::vector<double> values);
  // Nearest rank: the smallest value with at least `p` of the values at or below it.
  static double percentile(std::vector<double> values, double p);

  // Sorted by skill (novice, casual, expert), cohort and band.
  std::vector<Row> rows() const;
  std::vector<Career> careers() const;
  std::string table() const;
  // Writes <stem>-winrate.png, <stem>-rating.png and <stem>-length.png. False, with a message,
  // when gnuplot is missing or fails.
  bool drawCharts(const std::string& stem, std::string& message) const;

  const std::vector<MatchRecord>& records() const { return records_; }

 private:
  std::vector<MatchRecord> records_;
};
