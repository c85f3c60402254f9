#pragma once
// One match of a balance run, as one JSON line of the report's file.
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

struct MatchRecord {
  std::uint64_t seed = 0;  // the career's seed
  std::string cohort;      // "00" (none) to "05"
  std::string skill;
  int match = 0;  // 1 for the career's first match
  int level = 0;
  int ratingBefore = 0, ratingAfter = 0;
  bool won = false;
  double seconds = 0;  // game time of the match
  int shots = 0;       // the bot's shots
  int peakBallsPlayer = 0, peakBallsIA = 0;
  int bestTier = -1;  // index of the best gate tier shown on the player's side; -1 for none
  int coins = 0;      // earned by the match, the win screen's multiplier included
  bool lastChance = false;  // the last-chance offer appeared
  bool timedOut = false;    // stopped unfinished at the time limit

  nlohmann::json toJson() const;
  std::string toLine() const;
  // Throws nlohmann::json::exception on a line that is not a match record.
  static MatchRecord fromJson(const nlohmann::json& j);
  static MatchRecord fromLine(const std::string& line);
};
