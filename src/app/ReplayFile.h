#pragma once
// A recorded run: the header that sets it up, the input and publisher-service traffic of each
// frame that had any, a checkpoint of the game state once per second of game time, and a closing
// line with the frame count and a checksum of everything before it. The text format is
// described in docs/replay-format.md; this class writes its lines and reads a whole file back,
// refusing one that is corrupt, cut inside its header, of another format or not a replay. A file
// that ends without its closing line (the run crashed or was killed) reads up to its last whole
// line and is marked incomplete.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/KeyValueStore.h"

namespace app {

// A replay that cannot be used; the message names the file and what is wrong.
struct ReplayError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One thing that happened in a frame: a code letter and its fields (see the format notes).
struct ReplayEvent {
  char code = 0;
  std::vector<std::string> fields;
};

struct ReplayFrame {
  std::uint64_t frame = 0;  // 1 is the first frame of the run
  std::vector<ReplayEvent> events;
};

// The game state at the end of the frame in which game time passed `second`, field by field.
struct ReplayCheckpoint {
  int second = 0;
  std::uint64_t frame = 0;
  std::vector<std::pair<std::string, std::string>> fields;
};

class ReplayFile {
 public:
  static constexpr std::string_view kMagic = "tugshot-replay 2";  // the format and its version

  std::string version;
  std::string dataHash;
  std::uint32_t seed = 0;
  std::string cohort;
  float frameTime = 1.0f / 60.0f;  // each frame's length until a frame gives another
  std::optional<std::uint64_t> addCoins;
  std::string scene;       // the scene the run started on ("game", "tween-demo"); empty: the loading screen
  bool debugKeys = false;  // the developer keys were on
  std::vector<engine::KeyValueStore::Entry> store;  // the store's contents at start
  std::vector<ReplayFrame> frames;                  // frames with events, in order
  std::vector<ReplayCheckpoint> checkpoints;
  std::uint64_t frameCount = 0;  // without the closing line: the last frame the file holds
  // False when the file ends without its closing line; nothing then vouches for its lines.
  bool complete = true;

  // The lines up to and including "begin".
  std::string headerText() const;
  static std::string frameLine(const ReplayFrame& frame);
  static std::string checkpointLine(const ReplayCheckpoint& checkpoint);
  // The closing line; `checksum` is Fnv1a over every byte before it.
  static std::string endLine(std::uint64_t frameCount, std::uint64_t checksum);

  // Reads a whole file; throws ReplayError naming the file and the fault.
  static ReplayFile load(const std::filesystem::path& file);
  static ReplayFile parse(const std::string& bytes, const std::string& name);

  // Fields travel percent-escaped: spaces, separators and bytes outside printable ASCII.
  static std::string escape(std::string_view text);
  static std::optional<std::string> unescape(std::string_view text);
  // Shortest text that reads back as the same float.
  static std::string number(float value);
  static std::optional<float> readFloat(std::string_view text);
};

}  // namespace app
