#pragma once
// What the command line asks of a run, and the parser that reads it.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  // How long to run: a number of frames or seconds of frame time; neither means until quit
  // (the window) or the default length (headless).
  std::optional<std::uint64_t> frames;
  std::optional<double> seconds;
  double frameTime = 1.0 / 60.0;
  // Where saves go; empty means the user's data folder.
  std::string dataDir;
  std::optional<std::uint64_t> seed;
  // Render one picture of the run at `screenshotAt` seconds into `screenshot`.
  std::string screenshot;
  std::optional<double> screenshotAt;
  bool autoplay = false;
  // The bot's skill (BotSkill::named); --autoplay alone means the expert.
  std::string autoplaySkill = "expert";
  // "01" to "05"; empty means the usual cohort selection.
  std::string cohort;
  bool validate = false;
  // Publisher services: no advert of any kind; consent rules apply (to try the consent screens).
  bool noAds = false;
  bool gdpr = false;
  // Debug: coins added to the player's store at start-up (to try the economy quickly).
  std::optional<std::uint64_t> addCoins;
  // The scene the run starts on: "boot" (the loading screen, then the game), "game" or
  // "tween-demo". A strip of frames at the `stripAt` seconds into `strip`. The designer aid that
  // re-anchors the tween records of a scene file (and exits).
  std::string scene = "boot";
  std::string strip;
  std::vector<double> stripAt;
  std::string reanchorTweens;
  // --capture-tween FILE NODE start|end.
  std::vector<std::string> captureTween;
  // Replays: write this run to `record`; play `replay` back headless and check it, or in a
  // window with `watch`.
  std::string record;
  std::string replay;
  bool watch = false;
  // The window's size in points, and the picture's size in pixels when headless; none means
  // 540 x 960.
  std::optional<std::pair<int, int>> size;
  // Developer keys (F freezes the AI, M maxes the player's gates) act only with --debug.
  bool debug = false;
  // A balance report: matches played headless by the bot in worker processes.
  bool balance = false;
  std::uint64_t matches = 300;  // per skill and cohort
  std::string skill;            // empty: every skill
  int jobs = 1;
  std::string out = "balance.jsonl";
  std::optional<std::pair<int, int>> levels;  // start each career at a level of this band
};

// A parsed command line: either options to run with, or a message to print and an exit code
// (help text with 0, an error with a non-zero code).
struct ParsedOptions {
  Options options;
  bool exit = false;
  int exitCode = 0;
  std::string message;
};

// `args` excludes the program name. An error's message is one line naming the option at fault.
ParsedOptions parseOptions(const std::vector<std::string>& args);
ParsedOptions parseOptions(int argc, const char* const* argv);

}  // namespace app
