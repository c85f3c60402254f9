#pragma once
// The balance report's matches: careers of a bot player of one skill in one cohort, played
// headless from a fresh save, shared out among worker processes (the game manager is one per
// process), each match written as one line to the report's file, then summed up on the terminal
// with charts beside the file.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/MatchRecord.h"
#include "app/Options.h"

namespace app {

struct BalanceCareer {
  std::string skill;
  std::string cohort;  // "00" for none
  std::uint64_t seed = 1;
  int matches = 1;
  // Start at a level of this band (with the coins its wins would have earned) instead of level 1.
  std::optional<std::pair<int, int>> levels;
};

class BalanceRunner {
 public:
  // A match still on after this much game time is stopped and the career ends.
  static constexpr double kMatchLimitSeconds = 300;

  // The careers a report plays: for each skill and cohort asked, careers of 100 matches against
  // the adaptive opponent, 10 from a given level band, 40 otherwise, until `matches` are reached.
  static std::vector<BalanceCareer> plan(const Options& options);

  // Plays one career from a fresh save in `saves`, calling `emit` after each match.
  static void playCareer(const BalanceCareer& career, const std::filesystem::path& saves,
                         const std::function<void(const MatchRecord&)>& emit);
};

// The program's --balance mode. Returns the exit code.
int runBalance(const Options& options);

}  // namespace app
