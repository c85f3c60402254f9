/*
 * Checks the command line parser with two tables: lines it must accept, each with a check of the
 * options filled in, and lines it must refuse, each with text its message must contain. Both go
 * through parseOptions, whose result either carries the options or asks the program to exit with a
 * message and a code. A refusal and --help both set the exit flag and differ in the code, which is
 * 0 for help.
 */
#include <gtest/gtest.h>

#include "app/Options.h"

namespace {

using app::Options;
using app::parseOptions;

// One accepted line and what it must give. The check is a plain function pointer, so the lambdas
// in the table cannot capture anything and see only the options passed to them.
struct GoodLine {
  std::vector<std::string> args;
  void (*check)(const Options&);
};

TEST(Options, GoodCommandLinesFillTheOptions) {
  const GoodLine cases[] = {
      {{}, [](const Options& o) {
         // With no arguments the optional values stay empty rather than zero, so "not asked" can
         // be told from an explicit 0, as in the --frames 0 row below.
         EXPECT_FALSE(o.headless);
         EXPECT_FALSE(o.frames);
         EXPECT_FALSE(o.seconds);
         EXPECT_DOUBLE_EQ(o.frameTime, 1.0 / 60.0);
         EXPECT_TRUE(o.dataDir.empty());
         EXPECT_FALSE(o.seed);
         EXPECT_FALSE(o.autoplay);
         EXPECT_FALSE(o.validate);
       }},
      {{"--headless", "--frames", "5"}, [](const Options& o) {
         EXPECT_TRUE(o.headless);
         // Comparing the optional with a plain number also fails when it is empty, so no separate
         // check that it was set is needed.
         EXPECT_EQ(o.frames, 5u);
       }},
      {{"--frames", "0"}, [](const Options& o) { EXPECT_EQ(o.frames, 0u); }},
      {{"--seconds", "2.5", "--frame-time", "0.02"}, [](const Options& o) {
         EXPECT_EQ(o.seconds, 2.5);
         EXPECT_DOUBLE_EQ(o.frameTime, 0.02);
       }},
      {{"--data-dir", "/tmp/saves", "--seed", "4294967295"}, [](const Options& o) {
         EXPECT_EQ(o.dataDir, "/tmp/saves");
         // The largest seed accepted; one more, 4294967296, is among the bad lines below.
         EXPECT_EQ(o.seed, 4294967295u);
       }},
      {{"--screenshot", "shot.png", "--at", "3"}, [](const Options& o) {
         EXPECT_EQ(o.screenshot, "shot.png");
         EXPECT_EQ(o.screenshotAt, 3.0);
       }},
      {{"--autoplay", "--cohort", "05", "--validate"}, [](const Options& o) {
         EXPECT_TRUE(o.autoplay);
         EXPECT_EQ(o.cohort, "05");
         EXPECT_TRUE(o.validate);
       }},
      {{"--frames=7"}, [](const Options& o) { EXPECT_EQ(o.frames, 7u); }},
      {{"--no-ads", "--gdpr"}, [](const Options& o) {
         EXPECT_TRUE(o.noAds);
         EXPECT_TRUE(o.gdpr);
       }},
      // Replays.
      {{"--headless", "--record", "run.replay"}, [](const Options& o) { EXPECT_EQ(o.record, "run.replay"); }},
      {{"--replay", "run.replay", "--watch"}, [](const Options& o) {
         EXPECT_EQ(o.replay, "run.replay");
         EXPECT_TRUE(o.watch);
       }},
      {{"--size", "1080x2340", "--debug"}, [](const Options& o) {
         EXPECT_EQ(o.size, (std::pair{1080, 2340}));
         EXPECT_TRUE(o.debug);
       }},
      {{"--size=1920X1080"}, [](const Options& o) {
         // The separator may be a capital X, and the value may follow an equals sign within the
         // same argument.
         EXPECT_EQ(o.size, (std::pair{1920, 1080}));
         EXPECT_FALSE(o.debug);
       }},
      {{"--autoplay", "--headless"}, [](const Options& o) {
         EXPECT_TRUE(o.autoplay);
         // The skill after --autoplay may be left out. The next argument here is another option,
         // so it is not taken for a skill and the default, expert, applies.
         EXPECT_EQ(o.autoplaySkill, "expert");
         EXPECT_TRUE(o.headless);
       }},
      {{"--autoplay", "novice"}, [](const Options& o) {
         EXPECT_TRUE(o.autoplay);
         EXPECT_EQ(o.autoplaySkill, "novice");
       }},
      {{"--autoplay=casual"}, [](const Options& o) { EXPECT_EQ(o.autoplaySkill, "casual"); }},
      {{"--balance"}, [](const Options& o) {
         EXPECT_TRUE(o.balance);
         EXPECT_EQ(o.matches, 300u);
         // An empty skill stands for no choice, which the balance plan takes as every skill.
         EXPECT_TRUE(o.skill.empty());
         EXPECT_EQ(o.jobs, 1);
         EXPECT_EQ(o.out, "balance.jsonl");
         EXPECT_FALSE(o.levels);
       }},
      {{"--balance", "--matches", "40", "--skill", "casual", "--cohort", "00", "--jobs", "4", "--out", "b.jsonl",
        "--levels", "10-20"},
       [](const Options& o) {
         EXPECT_EQ(o.matches, 40u);
         EXPECT_EQ(o.skill, "casual");
         EXPECT_EQ(o.cohort, "00");
         EXPECT_EQ(o.jobs, 4);
         EXPECT_EQ(o.out, "b.jsonl");
         EXPECT_EQ(o.levels, std::make_pair(10, 20));
       }},
  };
  for (const GoodLine& c : cases) {
    // The rows have no names, so the joined arguments tell which one failed.
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    const app::ParsedOptions parsed = parseOptions(c.args);
    // An ASSERT, so that a refused line ends the test with the parser's own message instead of
    // going on to check options that were not filled.
    ASSERT_FALSE(parsed.exit) << parsed.message;
    c.check(parsed.options);
  }
}

// The rows cover values that cannot be read, values out of range, missing values, and options that
// need or exclude one another. For whole numbers, too large has a wording of its own: 2000000001
// frames is one past the limit and gets it, while -3 gets the "expected a whole number" text. For
// seconds one wording serves both: 1e9 is a good number but above the limit, and reads the same as
// nan.
TEST(Options, BadCommandLinesGiveOneLineNamingTheFault) {
  const struct {
    std::vector<std::string> args;
    // A part of the message, not all of it. Rows that do not pin the wording give just the
    // option's name, which the message must hold in any case.
    std::string message;
  } cases[] = {
      {{"--frames", "abc"}, "--frames: expected a whole number, 0 to 2000000000, got 'abc'"},
      {{"--frames", "-3"}, "--frames: expected a whole number, 0 to 2000000000, got '-3'"},
      {{"--frames", "1.5"}, "--frames: expected a whole number, 0 to 2000000000, got '1.5'"},
      {{"--frames", "2000000001"}, "--frames: the number '2000000001' is too large (0 to 2000000000)"},
      {{"--frames"}, "--frames"},
      {{"--seconds", "-1"}, "--seconds: expected a number of seconds from 0 to 3.1536e+07, got '-1'"},
      {{"--seconds", "nan"}, "--seconds: expected a number of seconds from 0 to 3.1536e+07, got 'nan'"},
      {{"--seconds", "1e999"}, "--seconds: expected a number of seconds from 0 to 3.1536e+07, got '1e999'"},
      {{"--seconds", "1e9"}, "--seconds: expected a number of seconds from 0 to 3.1536e+07, got '1e9'"},
      {{"--frame-time", "0"}, "--frame-time: expected a number of seconds from 0.0001 to 1, got '0'"},
      {{"--frame-time", "1e-30"}, "--frame-time: expected a number of seconds from 0.0001 to 1, got '1e-30'"},
      {{"--frame-time", "5"}, "--frame-time: expected a number of seconds from 0.0001 to 1, got '5'"},
      {{"--screenshot", "a.png", "--at", "1e12"}, "--at: expected a number of seconds from 0 to 3.1536e+07"},
      {{"--frames", "5", "--seconds", "1"}, "--frames excludes --seconds"},
      {{"--seed", "18446744073709551616"}, "--seed: the number '18446744073709551616' is too large"},
      {{"--seed", "4294967296"}, "--seed: the number '4294967296' is too large (0 to 4294967295)"},
      {{"--add-coins", "3000000000"}, "--add-coins: the number '3000000000' is too large (0 to 1000000000)"},
      {{"--add-coins", "-5"}, "--add-coins: expected a whole number, 0 to 1000000000, got '-5'"},
      {{"--cohort", "6"}, "--cohort: expected a cohort from 00 (none) to 05, got '6'"},
      {{"--cohort", "1"}, "--cohort: expected a cohort from 00 (none) to 05, got '1'"},
      {{"--autoplay", "pro"}, "--autoplay: expected a skill (novice, casual or expert), got 'pro'"},
      {{"--matches", "5"}, "--matches requires --balance"},
      {{"--balance", "--matches", "0"}, "--matches"},
      {{"--balance", "--jobs", "0"}, "--jobs"},
      {{"--balance", "--levels", "20-10"}, "--levels: expected a level band A-B with 1 <= A <= B, got '20-10'"},
      {{"--balance", "--levels", "3"}, "--levels: expected a level band A-B with 1 <= A <= B, got '3'"},
      {{"--screenshot", "a.png"}, "--screenshot requires --at"},
      {{"--at", "2"}, "--at requires --screenshot"},
      {{"--data-dir", ""}, "--data-dir: expected a path, got an empty one"},
      {{"--size", "540"}, "--size: expected WIDTHxHEIGHT, each 16 to 16384 (e.g. 1080x2340), got '540'"},
      {{"--size", "8x960"}, "got '8x960'"},
      {{"--size", "540x960x2"}, "got '540x960x2'"},
      {{"--size", "-540x960"}, "got '-540x960'"},
      {{"--bogus"}, "--bogus"},
      {{"stray"}, "stray"},
      // Replays take their seed, cohort, store and input from the file.
      {{"--watch"}, "--watch requires --replay"},
      {{"--replay", "a.replay", "--seed", "3"}, "--seed excludes --replay"},
      {{"--replay", "a.replay", "--autoplay"}, "--autoplay excludes --replay"},
      {{"--replay", "a.replay", "--record", "b.replay"}, "--record excludes --replay"},
      {{"--record", ""}, "--record: expected a path, got an empty one"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const app::ParsedOptions parsed = parseOptions(c.args);
    ASSERT_TRUE(parsed.exit);
    EXPECT_NE(parsed.exitCode, 0);
    EXPECT_NE(parsed.message.find(c.message), std::string::npos) << parsed.message;
    // A refusal must fit on one line: a line break, or 160 characters and more, fails the row even
    // when the wording is right.
    EXPECT_EQ(parsed.message.find('\n'), std::string::npos) << parsed.message;
    EXPECT_LT(parsed.message.size(), 160u) << parsed.message;
  }
}

// Help leaves by the same way as a refusal, with the exit flag set and the text in the message,
// but with code 0, so a script calling it sees success.
TEST(Options, HelpExitsCleanlyWithTheOptionList) {
  const app::ParsedOptions parsed = parseOptions(std::vector<std::string>{"--help"});
  ASSERT_TRUE(parsed.exit);
  EXPECT_EQ(parsed.exitCode, 0);
  // This list is kept by hand: an option missing from the help text is noticed only if it is named
  // here.
  for (const char* option : {"--headless", "--frames", "--seconds", "--frame-time", "--data-dir", "--seed",
                             "--screenshot", "--at", "--autoplay", "--cohort", "--validate", "--size", "--debug",
                             "--balance", "--matches", "--skill", "--jobs", "--out", "--levels"})
    EXPECT_NE(parsed.message.find(option), std::string::npos) << option;
}

}  // namespace
