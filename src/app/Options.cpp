#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <system_error>

#include "app/BotSkill.h"

namespace app {

namespace {

std::optional<double> readNumber(const std::string& text) {
  double value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Validators with short messages; the parser puts the option's name in front.
CLI::Validator wholeNumber() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        std::uint64_t value = 0;
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(text.data(), end, value);
        if (ec == std::errc::result_out_of_range) return "the number '" + text + "' is too large";
        if (text.empty() || ec != std::errc() || ptr != end)
          return "expected a whole number, 0 or more, got '" + text + "'";
        return {};
      },
      "");
}

CLI::Validator seconds(bool allowZero) {
  return CLI::Validator(
      [allowZero](std::string& text) -> std::string {
        auto value = readNumber(text);
        if (!value || *value < 0 || (!allowZero && *value == 0))
          return std::string("expected a number of seconds") + (allowZero ? ", 0 or more" : " above 0") +
                 ", got '" + text + "'";
        return {};
      },
      "");
}

CLI::Validator cohortNumber() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        static const char* const cohorts[] = {"00", "01", "02", "03", "04", "05"};
        for (const char* c : cohorts)
          if (text == c) return {};
        return "expected a cohort from 00 (none) to 05, got '" + text + "'";
      },
      "");
}

CLI::Validator notEmpty() {
  return CLI::Validator(
      [](std::string& text) -> std::string { return text.empty() ? "expected a path, got an empty one" : ""; },
      "");
}

CLI::Validator skillName() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        if (text.empty() || BotSkill::named(text)) return {};
        return "expected a skill (novice, casual or expert), got '" + text + "'";
      },
      "");
}

// "A-B" with 1 <= A <= B.
std::optional<std::pair<int, int>> readLevels(const std::string& text) {
  int a = 0, b = 0;
  const char* end = text.data() + text.size();
  auto [dash, ec] = std::from_chars(text.data(), end, a);
  if (ec != std::errc() || dash == end || *dash != '-') return std::nullopt;
  auto [ptr, ec2] = std::from_chars(dash + 1, end, b);
  if (ec2 != std::errc() || ptr != end || a < 1 || b < a) return std::nullopt;
  return std::pair{a, b};
}

}  // namespace

ParsedOptions parseOptions(int argc, const char* const* argv) {
  ParsedOptions parsed;
  Options& o = parsed.options;
  CLI::App cli{"tugshot: a portrait arcade game", "tugshot"};
  std::uint64_t frames = 0, seed = 0, coins = 0;
  double runSeconds = 0, at = 0;

  cli.add_flag("--headless", o.headless, "Run without a window or audio device, as fast as possible (60 frames unless told)");
  auto* framesOpt = cli.add_option("--frames", frames, "Frames to run, then quit")->check(wholeNumber())->type_name("N");
  auto* secondsOpt = cli.add_option("--seconds", runSeconds, "Seconds of frame time to run, then quit")
                         ->check(seconds(true))
                         ->type_name("SECONDS")
                         ->excludes(framesOpt);
  cli.add_option("--frame-time", o.frameTime, "Headless: seconds per frame (default 1/60)")
      ->check(seconds(false))
      ->type_name("SECONDS");
  cli.add_option("--data-dir", o.dataDir, "Folder for saves (created when missing)")->check(notEmpty())->type_name("DIR");
  auto* seedOpt = cli.add_option("--seed", seed, "Seed of the random source")->check(wholeNumber())->type_name("N");
  auto* shotOpt = cli.add_option("--screenshot", o.screenshot, "Save a picture of the run to FILE")
                     ->check(notEmpty())
                     ->type_name("FILE");
  auto* atOpt = cli.add_option("--at", at, "Seconds into the run at which the screenshot is taken")
                    ->check(seconds(true))
                    ->type_name("SECONDS")
                    ->needs(shotOpt);
  shotOpt->needs(atOpt);
  auto* autoplayOpt = cli.add_option("--autoplay", o.autoplaySkill, "A bot plays the human side, as a novice, casual or expert (default)")
                          ->expected(0, 1)
                          ->check(skillName())
                          ->type_name("[SKILL]");
  cli.add_option("--cohort", o.cohort, "Play as cohort 01 to 05 (00: none)")->check(cohortNumber())->type_name("00..05");
  cli.add_flag("--validate", o.validate, "Check the data files and exit");
  auto* coinsOpt = cli.add_option("--add-coins", coins, "Debug: give the player N coins at start-up")
                       ->check(wholeNumber())
                       ->type_name("N");

  // The balance report.
  std::string levels;
  auto* balanceOpt = cli.add_flag("--balance", o.balance, "Play many headless matches with the bot and report on them");
  cli.add_option("--matches", o.matches, "Balance: matches per skill and cohort (default 300)")
      ->check(CLI::Range(std::uint64_t{1}, std::uint64_t{1000000}))->type_name("N")->needs(balanceOpt);
  cli.add_option("--skill", o.skill, "Balance: only this skill (novice, casual, expert)")
      ->check(skillName())->type_name("SKILL")->needs(balanceOpt);
  cli.add_option("--jobs", o.jobs, "Balance: worker processes (default 1)")
      ->check(CLI::Range(1, 64))->type_name("J")->needs(balanceOpt);
  cli.add_option("--out", o.out, "Balance: file of match lines (default balance.jsonl)")
      ->check(notEmpty())->type_name("FILE")->needs(balanceOpt);
  auto* levelsOpt = cli.add_option("--levels", levels, "Balance: start each career at a level of the band A-B")
      ->check(CLI::Validator([](std::string& t) -> std::string {
        return readLevels(t) ? "" : "expected a level band A-B with 1 <= A <= B, got '" + t + "'"; }, ""))
      ->type_name("A-B")->needs(balanceOpt);

  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    parsed.exit = true;
    parsed.message = cli.help();
    return parsed;
  } catch (const CLI::ParseError& e) {
    parsed.exit = true;
    parsed.exitCode = 2;
    parsed.message = std::string("tugshot: ") + e.what() + " (see tugshot --help)";
    return parsed;
  }
  if (framesOpt->count() > 0) o.frames = frames;
  if (secondsOpt->count() > 0) o.seconds = runSeconds;
  if (seedOpt->count() > 0) o.seed = seed;
  if (atOpt->count() > 0) o.screenshotAt = at;
  if (coinsOpt->count() > 0) o.addCoins = coins;
  if (autoplayOpt->count() > 0) {
    o.autoplay = true;
    if (o.autoplaySkill.empty()) o.autoplaySkill = "expert";
  }
  if (levelsOpt->count() > 0) o.levels = readLevels(levels);
  return parsed;
}

ParsedOptions parseOptions(const std::vector<std::string>& args) {
  std::vector<const char*> argv{"tugshot"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  return parseOptions(static_cast<int>(argv.size()), argv.data());
}

}  // namespace app
