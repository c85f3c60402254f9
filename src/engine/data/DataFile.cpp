/*
 * Turns a file or a text into JSON, converting parse errors into a LoadError that gives the
 * position. read() checks the size, loads the bytes and hands them to parse(), which checks the
 * depth, then runs the parser with a callback that watches for repeated keys. The order matters:
 * the depth check has to finish before the recursive parser starts.
 */
#include "engine/data/DataFile.h"

#include <fstream>
#include <set>
#include <vector>
#include <system_error>

#include "engine/data/LoadError.h"

namespace engine {

namespace {

std::string lineAndColumn(std::string_view text, size_t offset) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Fails at the first bracket that opens a level beyond kMaxDepth; brackets inside strings
// do not count.
void checkDepth(std::string_view text, const std::string& shown) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // 64 open levels pass; the bracket that opens the 65th throws.
      if (++depth > DataFile::kMaxDepth)
        throw LoadError(shown + ": " + lineAndColumn(text, i) + ": nested deeper than " +
                        std::to_string(DataFile::kMaxDepth) + " levels");
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
}

// nlohmann's message without its "[json.exception...] parse error at line L, column C: " prefix.
std::string parserReason(const std::string& what) {
  // Searched for first because the parser's text can contain ": " further on, where the fallback
  // below would cut it too late.
  const size_t at = what.find("syntax error");
  if (at != std::string::npos) return what.substr(at);
  const size_t colon = what.rfind(": ");
  return colon == std::string::npos ? what : what.substr(colon + 2);
}

}  // namespace

nlohmann::json DataFile::read(const std::filesystem::path& path, const std::string& shown) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) throw LoadError(shown + ": cannot open: " + ec.message());
  // Checked before the buffer is allocated, so an oversized file costs no memory.
  if (size > kMaxBytes)
    throw LoadError(shown + ": file is larger than " + std::to_string(kMaxBytes >> 20) + " MiB");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw LoadError(shown + ": cannot open");
  std::string text(static_cast<size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(size));
  // The file may yield fewer bytes than its reported size; without this, the leftover zero bytes
  // would reach the parser.
  text.resize(static_cast<size_t>(in.gcount()));
  if (in.bad()) throw LoadError(shown + ": cannot read");
  return parse(text, shown);
}

nlohmann::json DataFile::parse(std::string_view text, const std::string& shown) {
  // Repeated here because parse() can be called directly, without read().
  if (text.size() > kMaxBytes)
    throw LoadError(shown + ": file is larger than " + std::to_string(kMaxBytes >> 20) + " MiB");
  checkDepth(text, shown);
  // A key given twice in one object is a designer's slip the parser would hide (the last one
  // would win): refuse it.
  std::vector<std::set<std::string>> keys;
  // `keys` is a stack with one set per open object, so {"a": {"a": 1}} passes and {"a": 1, "a": 2}
  // throws at the second key.
  const auto noDuplicates = [&](int /*depth*/, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    using Event = nlohmann::json::parse_event_t;
    if (event == Event::object_start) {
      keys.emplace_back();
    } else if (event == Event::object_end) {
      keys.pop_back();
    } else if (event == Event::key && !keys.back().insert(parsed.get<std::string>()).second) {
      throw LoadError(shown + ": key \"" + parsed.get<std::string>() + "\" appears twice in one object");
    }
    // Returning false would drop the value from the result.
    return true;
  };
  try {
    return nlohmann::json::parse(text, noDuplicates);
  } catch (const nlohmann::json::parse_error& e) {
    // e.byte is one past the offending character.
    throw LoadError(shown + ": " + lineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0) + ": invalid JSON: " +
                    parserReason(e.what()));
  }
}

}  // namespace engine
