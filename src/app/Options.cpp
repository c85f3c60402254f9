/*
 * Reads the command line with CLI11 and gives back either filled Options or a message with an exit
 * code. The helpers at the top are validators, which judge a value's text during the parse, and
 * small readers such as readSize and readLevels, which serve twice: first as the check, then to
 * convert the accepted text. Many options write straight into the Options struct. Others go into
 * locals first and are copied into optionals after a successful parse, if they were given. The
 * vector overload adds a program name and forwards to the argc one.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "app/BotSkill.h"
#include "game/GameManager.h"

namespace app {

namespace {

// Accepts the text only as a whole: "1.5" gives 1.5, while "1.5s" and the empty text give nothing.
// from_chars also reads "inf" and "nan", which is why the finite test is needed.
std::optional<double> readNumber(const std::string& text) {
  double value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Validators with short messages; the parser puts the option's name in front.
// Every numeric option has bounds: a value beyond them would overflow, run for ever or do
// nothing useful.
CLI::Validator wholeNumber(std::uint64_t max) {
  // A CLI11 validator returns an empty string for a good value; other text is the error. max is
  // captured by value because the lambda runs after wholeNumber has returned.
  return CLI::Validator(
      [max](std::string& text) -> std::string {
        std::uint64_t value = 0;
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(text.data(), end, value);
        const std::string range = "0 to " + std::to_string(max);
        // There are two ways to be too large: a number beyond 64 bits, which from_chars reports
        // itself, and one that parses fully but exceeds max. With max 10, "11" takes the second
        // way.
        if (ec == std::errc::result_out_of_range || (ec == std::errc() && ptr == end && value > max))
          return "the number '" + text + "' is too large (" + range + ")";
        // Text such as "-1" ends here, since from_chars takes no minus sign for an unsigned type.
        // So does "12x", where ptr stops before the end.
        if (text.empty() || ec != std::errc() || ptr != end) return "expected a whole number, " + range + ", got '" + text + "'";
        return {};
      },
      "");
}

std::string shortNumber(double value) {
  char text[32];
  // %g keeps six significant digits and drops trailing zeros, so 0.0001 stays as it is and
  // 31536000 is shown as 3.1536e+07.
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// Seconds from `min` (or above 0 when `min` is 0 and zero is not allowed) to `max`.
CLI::Validator seconds(double min, double max, bool allowZero = true) {
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        auto value = readNumber(text);
        // The test of value comes first, so unreadable text is refused before anything is
        // dereferenced. Both bounds are included; with min 0 and allowZero false, only 0 itself
        // drops out.
        const bool inRange = value && *value >= min && *value <= max && (allowZero || *value > 0);
        if (!inRange)
          return "expected a number of seconds from " + shortNumber(min) + (allowZero ? "" : " (not 0)") + " to " +
                 shortNumber(max) + ", got '" + text + "'";
        return {};
      },
      "");
}

CLI::Validator cohortNumber() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        // The spelling has to match exactly: "1" is refused although "01" is accepted.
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

// "WxH" with whole numbers from 16 to 16384.
std::optional<std::pair<int, int>> readSize(const std::string& text) {
  // Splits at the first x in either case: "1080x2340" gives 1080 and 2340. A second x is left
  // unread by the second from_chars, so the ph test refuses it.
  const auto x = text.find_first_of("xX");
  if (x == std::string::npos) return std::nullopt;
  int w = 0, h = 0;
  const char* end = text.data() + text.size();
  auto [pw, ew] = std::from_chars(text.data(), text.data() + x, w);
  auto [ph, eh] = std::from_chars(text.data() + x + 1, end, h);
  if (ew != std::errc() || eh != std::errc() || pw != text.data() + x || ph != end) return std::nullopt;
  if (w < 16 || h < 16 || w > 16384 || h > 16384) return std::nullopt;
  return std::pair{w, h};
}

CLI::Validator screenSize() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        return readSize(text) ? "" : "expected WIDTHxHEIGHT, each 16 to 16384 (e.g. 1080x2340), got '" + text + "'";
      },
      "");
}

CLI::Validator skillName() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        // Empty text passes because it has a meaning: the expert for --autoplay, and no limit to
        // one skill for --skill.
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
  // dash == end has to be tested before *dash is read, as "5" leaves nothing after the number.
  // "3-7" stops at the hyphen and gives 3 and 7. "-3-7" gets through here, as a is signed, and is
  // refused by a < 1 below.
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
  // Locals for options whose absence has to show. A plain 0 cannot tell a missing --seed from
  // --seed 0, so count() decides below whether the optional is set. CLI11 fills them by reference
  // in cli.parse, so they have to live until then.
  std::uint64_t frames = 0, seed = 0, coins = 0;
  double runSeconds = 0, at = 0;

  cli.add_flag("--headless", o.headless, "Run without a window or audio device, as fast as possible (60 frames unless told)");
  // Bounds of the numeric options: at most a year of frames or seconds of play, a frame of
  // 0.1 ms to 1 s, a 32-bit seed, and no more coins than the game keeps.
  constexpr std::uint64_t maxFrames = 2'000'000'000;
  // This is 365 days of 86,400 seconds. At 60 frames a second it makes 1,892,160,000 frames, just
  // under maxFrames.
  constexpr double maxSeconds = 31'536'000;
  // The pointer is kept to tie options together and to ask count() after the parse.
  auto* framesOpt = cli.add_option("--frames", frames, "Frames to run, then quit")->check(wholeNumber(maxFrames))->type_name("N");
  auto* secondsOpt = cli.add_option("--seconds", runSeconds, "Seconds of frame time to run, then quit")
                         ->check(seconds(0, maxSeconds))
                         ->type_name("SECONDS")
                         ->excludes(framesOpt);
  cli.add_option("--frame-time", o.frameTime, "Headless: seconds per frame (default 1/60)")
      ->check(seconds(0.0001, 1))
      ->type_name("SECONDS");
  cli.add_option("--data-dir", o.dataDir, "Folder for saves (created when missing)")->check(notEmpty())->type_name("DIR");
  // The bound agrees with ReplayFile::parse, which refuses a recorded seed of more than 32 bits.
  auto* seedOpt = cli.add_option("--seed", seed, "Seed of the random source")->check(wholeNumber(UINT32_MAX))->type_name("N");
  auto* shotOpt = cli.add_option("--screenshot", o.screenshot, "Save a picture of the run to FILE")
                     ->check(notEmpty())
                     ->type_name("FILE");
  auto* atOpt = cli.add_option("--at", at, "Seconds into the run at which the screenshot is taken")
                    ->check(seconds(0, maxSeconds))
                    ->type_name("SECONDS")
                    ->needs(shotOpt);
  // needs() works one way only, so the pair is tied twice: --at without --screenshot is an error,
  // and so is --screenshot without --at.
  shotOpt->needs(atOpt);
  // expected(0, 1) makes the value optional, so --autoplay can stand alone.
  auto* autoplayOpt = cli.add_option("--autoplay", o.autoplaySkill, "A bot plays the human side, as a novice, casual or expert (default)")
                          ->expected(0, 1)
                          ->check(skillName())
                          ->type_name("[SKILL]");
  cli.add_option("--cohort", o.cohort, "Play as cohort 01 to 05 (00: none)")->check(cohortNumber())->type_name("00..05");
  cli.add_flag("--validate", o.validate, "Check the data files and exit");
  cli.add_flag("--no-ads", o.noAds, "Show no adverts (no videos, interstitials or banner)");
  cli.add_flag("--gdpr", o.gdpr, "Play as a player whom consent rules apply to");
  auto* coinsOpt = cli.add_option("--add-coins", coins, "Debug: give the player N coins at start-up")
                       ->check(wholeNumber(GameManager::kMaxMonay))
                       ->type_name("N");
  cli.add_option("--scene", o.scene, "Scene to start on: boot (the loading screen, default), game or tween-demo")
      ->check(CLI::IsMember({"boot", "game", "tween-demo"}))
      ->type_name("NAME");
  auto* stripOpt = cli.add_option("--strip", o.strip, "Save a strip of frames of the run to FILE")->check(notEmpty())->type_name("FILE");
  // The delimiter cuts 0.1,0.3,0.6 into three values, and the seconds check runs on each of them.
  auto* stripAtOpt = cli.add_option("--strip-at", o.stripAt, "Seconds into the run of the strip's frames: 0.1,0.3,0.6")
                         ->delimiter(',')
                         ->check(seconds(0, maxSeconds))
                         ->type_name("S,S,...")
                         ->needs(stripOpt);
  // An exclusion in CLI11 holds both ways, so naming it here is enough: a run saves a picture or a
  // strip, not both.
  stripOpt->needs(stripAtOpt)->excludes(shotOpt);
  cli.add_option("--reanchor-tweens", o.reanchorTweens,
                 "Designer aid: move the tween records of FILE's self-anchoring elements to their layout (keeps FILE.bak)")
      ->check(notEmpty())
      ->type_name("FILE");
  cli.add_option("--capture-tween", o.captureTween,
                 "Designer aid: copy how FILE lays out the target of NODE's chosen tween record (CategorieTarget, "
                 "targetTweenId) into its start or end values (keeps FILE.bak)")
      ->expected(3)
      ->check(notEmpty())
      ->type_name("FILE NODE start|end");
  // Replays.
  auto* recordOpt = cli.add_option("--record", o.record, "Write a replay of this run to FILE")->check(notEmpty())->type_name("FILE");
  auto* replayOpt = cli.add_option("--replay", o.replay, "Play FILE back headless and check it against the recording")
                        ->check(notEmpty())
                        ->type_name("FILE")
                        ->excludes(recordOpt);
  // A replay's header holds its own seed, cohort and added coins, so giving them here as well
  // could contradict the file. get_option throws for an unknown name, so this loop has to follow
  // the registration of all four.
  for (const char* own : {"--seed", "--autoplay", "--cohort", "--add-coins"}) replayOpt->excludes(cli.get_option(own));
  cli.add_flag("--watch", o.watch, "With --replay: play it in a window at recorded speed (space pauses, arrows seek)")
      ->needs(replayOpt);
  std::string sizeText;
  auto* sizeOpt = cli.add_option("--size", sizeText, "Window size in points; picture size when headless (default 540x960)")
                      ->check(screenSize())
                      ->type_name("WxH");
  cli.add_flag("--debug", o.debug, "Enable the developer keys (F freezes the AI, M maxes your gates)");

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
    // CallForHelp derives from ParseError, so its handler has to stand first; the other way round,
    // --help would end with code 2 and an error text.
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
  // screenSize has already passed this text, so the second reading yields a value.
  if (sizeOpt->count() > 0) o.size = readSize(sizeText);
  if (autoplayOpt->count() > 0) {
    o.autoplay = true;
    // Covers --autoplay with no skill, which skillName lets through as empty text.
    if (o.autoplaySkill.empty()) o.autoplaySkill = "expert";
  }
  if (levelsOpt->count() > 0) o.levels = readLevels(levels);
  // expected(3) leaves the vector empty or three long, so index 2 exists once it is not empty. The
  // option's validator treats its three values alike, so the third one's wording is tested here.
  if (!o.captureTween.empty() && o.captureTween[2] != "start" && o.captureTween[2] != "end") {
    parsed.exit = true;
    parsed.exitCode = 2;
    parsed.message = "tugshot: --capture-tween: the third value is start or end, got '" + o.captureTween[2] + "'";
  }
  return parsed;
}

ParsedOptions parseOptions(const std::vector<std::string>& args) {
  // CLI11 skips argv[0] as the program name; without this entry the first real argument would be
  // lost. The pointers added below borrow from args, which outlives the call.
  std::vector<const char*> argv{"tugshot"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  return parseOptions(static_cast<int>(argv.size()), argv.data());
}

}  // namespace app
