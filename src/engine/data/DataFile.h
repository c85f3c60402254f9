#pragma once
// Reads a JSON data file safely: the size and the bracket nesting depth are bounded before the
// JSON parser sees the text (the parser recurses without limit), and every failure is a LoadError
// naming the file and, for bad JSON, the line and column.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class DataFile {
 public:
  static constexpr std::size_t kMaxBytes = 8u << 20;  // 8 MiB
  static constexpr int kMaxDepth = 64;

  // `shown` is the file's name in messages.
  static nlohmann::json read(const std::filesystem::path& path, const std::string& shown);
  static nlohmann::json parse(std::string_view text, const std::string& shown);
};

}  // namespace engine
