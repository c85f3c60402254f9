/*
 * Turns a run's match records into grouped figures, a text table and gnuplot charts. rows() and
 * careers() bucket pointers into records_ in ordered maps whose keys start with a skill rank, so
 * walking a map yields sorted output, and table() prints both. drawCharts() goes back to the raw
 * records, builds a single gnuplot script in memory with inline data blocks, and pipes it to the
 * program in one go. Nothing is cached: each call computes afresh from records_.
 */
#include "app/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

namespace {

// Ranks skills by strength, as plain text order would put casual and expert before novice. A name
// not listed sorts last.
int skillOrder(const std::string& skill) {
  if (skill == "novice") return 0;
  if (skill == "casual") return 1;
  if (skill == "expert") return 2;
  return 3;
}

// The rank is the position in the list, because as text "10-20" would sort before "4-9". The
// strings must stay the same as those bandOf() returns.
int bandOrder(const std::string& band) {
  static const char* const bands[] = {"1-3", "4-9", "10-20", "21-30", "31+"};
  for (int i = 0; i < 5; ++i)
    if (band == bands[i]) return i;
  return 5;
}

using Key = std::tuple<int, std::string, int>;  // skill order, cohort, band order

// An empty whole gives 0 instead of a division by zero, and the cast comes before the division, so
// 1 of 4 is 0.25 and not 0.
double share(int part, int whole) { return whole > 0 ? static_cast<double>(part) / whole : 0.0; }

// A gnuplot single-quoted string: a quote inside is doubled.
std::string quoted(const std::string& text) {
  // For example, it's becomes 'it''s'.
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

// The plot, or an empty chart saying why there is none.
void plotOrNote(std::ostringstream& script, const std::string& plots, const std::string& note) {
  // Without data, a NaN plot over a unit square still draws axes for the note to sit on. The label
  // is unset afterwards because the charts share one gnuplot session and it would show up on the
  // next one.
  if (!plots.empty()) script << "plot " << plots << "\n";
  else script << "set label 1 " << quoted(note) << " at graph 0.5,0.5 center\nplot [0:1][0:1] NaN notitle\nunset label 1\n";
}

std::vector<std::string> skillsIn(const std::vector<MatchRecord>& records) {
  // The set drops repeats and sorts by rank in one go.
  std::set<std::pair<int, std::string>> seen;
  for (const MatchRecord& r : records) seen.insert({skillOrder(r.skill), r.skill});
  std::vector<std::string> skills;
  for (const auto& s : seen) skills.push_back(s.second);
  return skills;
}

}  // namespace

// Upper bounds are inclusive and tested in rising order: 9 falls in "4-9", 10 in "10-20".
std::string BalanceReport::bandOf(int level) {
  if (level <= 3) return "1-3";
  if (level <= 9) return "4-9";
  if (level <= 20) return "10-20";
  if (level <= 30) return "21-30";
  return "31+";
}

// Takes a copy, so sorting leaves the caller's values in their order.
double BalanceReport::median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  // An even count averages the middle two: {1, 2, 3, 10} gives 2.5.
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double BalanceReport::percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  // With p = 0.9, ten values give rank 9, the ninth smallest, and four give ceil(3.6) = 4, the
  // largest. The clamp keeps rank 0 from wrapping the unsigned index below zero.
  const auto rank = static_cast<size_t>(std::ceil(p * static_cast<double>(values.size())));
  return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

std::vector<BalanceReport::Row> BalanceReport::rows() const {
  std::map<Key, std::vector<const MatchRecord*>> cells;
  for (const MatchRecord& r : records_)
    cells[{skillOrder(r.skill), r.cohort, bandOrder(bandOf(r.level))}].push_back(&r);
  std::vector<Row> rows;
  for (const auto& [key, matches] : cells) {
    Row row;
    // front() is valid because a cell exists only once a match has been pushed into it; the key
    // holds ranks, so the readable names come from that match.
    row.skill = matches.front()->skill;
    row.cohort = std::get<1>(key);
    row.band = bandOf(matches.front()->level);
    row.matches = static_cast<int>(matches.size());
    std::vector<double> seconds;
    int won = 0;
    for (const MatchRecord* m : matches) {
      won += m->won;
      seconds.push_back(m->seconds);
    }
    row.winRate = share(won, row.matches);
    row.median = median(seconds);
    row.p90 = percentile(seconds, 0.9);
    row.longest = *std::max_element(seconds.begin(), seconds.end());
    rows.push_back(row);
  }
  return rows;
}

std::vector<BalanceReport::Career> BalanceReport::careers() const {
  std::map<std::pair<int, std::string>, std::vector<const MatchRecord*>> groups;
  for (const MatchRecord& r : records_) groups[{skillOrder(r.skill), r.cohort}].push_back(&r);
  std::vector<Career> out;
  for (const auto& [key, matches] : groups) {
    Career c;
    c.skill = matches.front()->skill;
    c.cohort = key.second;
    // A career has one record per match, so distinct seeds, not records, count the careers of a
    // group.
    std::set<std::uint64_t> seeds;
    int firsts = 0, firstWins = 0, offers = 0, lateWins = 0;
    std::vector<double> at40, at100;
    for (const MatchRecord* m : matches) {
      seeds.insert(m->seed);
      offers += m->lastChance;
      c.timedOut += m->timedOut;
      if (m->match == 1) {
        ++firsts;
        firstWins += m->won;
      }
      // The two rating figures average ten-match windows, which evens out single wins and losses.
      // Matches are numbered from 1, and match 40 falls in both the first window and the late win
      // rate.
      if (m->match >= 31 && m->match <= 40) at40.push_back(m->ratingAfter);
      if (m->match >= 91 && m->match <= 100) at100.push_back(m->ratingAfter);
      if (m->match >= 40 && m->match <= 100) {
        ++c.matchesLate;
        lateWins += m->won;
      }
    }
    c.careers = static_cast<int>(seeds.size());
    c.firstWin = share(firstWins, firsts);
    c.lastChance = share(offers, static_cast<int>(matches.size()));
    c.lateWinRate = share(lateWins, c.matchesLate);
    auto mean = [](const std::vector<double>& v) {
      double sum = 0;
      for (double x : v) sum += x;
      return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
    };
    c.ratingAt40 = mean(at40);
    c.ratingAt100 = mean(at100);
    // True from match 91 on, where the second window opens, so a career that stopped at 93 counts
    // too.
    c.reached100 = !at100.empty();
    out.push_back(c);
  }
  return out;
}

std::string BalanceReport::table() const {
  std::ostringstream out;
  char line[160];
  out << "skill   cohort  levels  matches   won %  median s   p90 s   max s\n";
  for (const Row& r : rows()) {
    std::snprintf(line, sizeof line, "%-7s %-7s %-7s %7d %7.1f %9.1f %7.1f %7.1f\n", r.skill.c_str(), r.cohort.c_str(),
                  r.band.c_str(), r.matches, 100 * r.winRate, r.median, r.p90, r.longest);
    out << line;
  }
  out << "\nskill   cohort  careers  first won %  last chance %  timed out  rating@40  rating@100  won % 40-100\n";
  for (const Career& c : careers()) {
    std::snprintf(line, sizeof line, "%-7s %-7s %7d %12.1f %14.1f %10d", c.skill.c_str(), c.cohort.c_str(), c.careers,
                  100 * c.firstWin, 100 * c.lastChance, c.timedOut);
    out << line;
    // Groups that never got that far leave the last three columns blank, as their zero means would
    // read as real ratings.
    if (c.reached100) {
      std::snprintf(line, sizeof line, " %10.0f %11.0f %13.1f", c.ratingAt40, c.ratingAt100, 100 * c.lateWinRate);
      out << line;
    }
    out << "\n";
  }
  return out.str();
}

bool BalanceReport::drawCharts(const std::string& stem, std::string& message) const {
  const std::vector<std::string> skills = skillsIn(records_);
  std::ostringstream script;
  script << "set terminal pngcairo size 900,560 font 'Sans,11'\nset grid\nset key outside right top\n";

  // Win rate by level against the fixed-strength opponent (every cohort but the adaptive one).
  std::ostringstream plots;
  // Each skill gets a named data block, and a plot entry only if it has points. A non-zero tellp()
  // means an earlier skill is already listed, so a comma is due.
  for (const std::string& skill : skills) {
    std::map<int, std::pair<int, int>> byLevel;  // level -> won, played
    for (const MatchRecord& r : records_)
      if (r.skill == skill && r.cohort != "03") {
        byLevel[r.level].first += r.won;
        ++byLevel[r.level].second;
      }
    script << "$win_" << skill << " << EOD\n";
    int points = 0;
    // Levels with fewer than three matches are left out, as one result would swing them too far.
    // Two wins of three plot as 66.7.
    for (const auto& [level, wp] : byLevel)
      if (wp.second >= 3) {
        script << level << " " << 100.0 * wp.first / wp.second << "\n";
        ++points;
      }
    script << "EOD\n";
    if (points > 0)
      plots << (plots.tellp() > 0 ? ", " : "") << "$win_" << skill << " using 1:2 with linespoints title '" << skill
            << "'";
  }
  script << "set output " << quoted(stem + "-winrate.png") << "\n"
         << "set title 'Win rate by level, fixed-strength opponent (levels with 3 matches or more)'\n"
         << "set xlabel 'level'\nset ylabel 'won %'\nset yrange [0:100]\n";
  plotOrNote(script, plots.str(), "no level with 3 fixed-strength matches in this run");

  // Mean rating after each match of a career against the adaptive opponent.
  plots.str("");
  // Emptying the stream also puts tellp() back to 0, which the comma test relies on.
  for (const std::string& skill : skills) {
    std::map<int, std::pair<double, int>> byMatch;
    for (const MatchRecord& r : records_)
      if (r.skill == skill && r.cohort == "03") {
        byMatch[r.match].first += r.ratingAfter;
        ++byMatch[r.match].second;
      }
    script << "$rating_" << skill << " << EOD\n";
    for (const auto& [match, sum] : byMatch) script << match << " " << sum.first / sum.second << "\n";
    script << "EOD\n";
    if (!byMatch.empty())
      plots << (plots.tellp() > 0 ? ", " : "") << "$rating_" << skill << " using 1:2 with lines lw 2 title '" << skill
            << "'";
  }
  // Settings carry over within the session, so autoscale has to lift the 0 to 100 range set for
  // the win rate.
  script << "set output " << quoted(stem + "-rating.png") << "\n"
         << "set title 'Rating after each match, adaptive opponent (cohort 03, mean over careers)'\n"
         << "set xlabel 'match of the career'\nset ylabel 'rating'\nset autoscale y\n";
  plotOrNote(script, plots.str(), "no adaptive matches in this run");

  // Match length histogram, 10 s bins.
  plots.str("");
  for (const std::string& skill : skills) {
    std::map<int, int> bins;
    // A match of 37 s goes to bin 30 and is drawn at 35, the middle of its bin.
    for (const MatchRecord& r : records_)
      if (r.skill == skill) ++bins[static_cast<int>(r.seconds / 10) * 10];
    script << "$len_" << skill << " << EOD\n";
    for (const auto& [bin, count] : bins) script << bin + 5 << " " << count << "\n";
    script << "EOD\n";
    plots << (plots.tellp() > 0 ? ", " : "") << "$len_" << skill << " using 1:2 with histeps lw 2 title '" << skill
          << "'";
  }
  script << "set output " << quoted(stem + "-length.png") << "\n"
         << "set title 'Match length (game time), 10 s bins'\n"
         << "set xlabel 'seconds'\nset ylabel 'matches'\nset yrange [0:*]\n";
  plotOrNote(script, plots.str(), "no matches in this run");
  // Closes the last picture so that gnuplot finishes writing it.
  script << "unset output\n";

  // popen() starts a shell, which works even where gnuplot is not installed; that case shows up as
  // a non-zero status from pclose() below.
  std::FILE* gnuplot = popen("gnuplot >/dev/null 2>&1", "w");
  if (!gnuplot) {
    message = "cannot start gnuplot (scripts/install-deps installs it)";
    return false;
  }
  const std::string text = script.str();
  std::fwrite(text.data(), 1, text.size(), gnuplot);
  const int status = pclose(gnuplot);
  if (status != 0) {
    message = "gnuplot failed (exit status " + std::to_string(status) + "); is it installed? scripts/install-deps installs it";
    return false;
  }
  message = stem + "-winrate.png, " + stem + "-rating.png, " + stem + "-length.png";
  return true;
}
