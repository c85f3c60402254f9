#pragma once
// A fingerprint of the game's data folder: every file's path and bytes, in path order. A replay
// carries the fingerprint of the data it was made with.
#include <filesystem>
#include <string>

namespace app {

class DataFingerprint {
 public:
  // Sixteen hex digits; throws std::runtime_error naming a file that cannot be read.
  static std::string of(const std::filesystem::path& dataRoot);
};

}  // namespace app
