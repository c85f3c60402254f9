#pragma once
// Small UTF-8 helpers for text editing: counting, cutting and trimming by whole code points, so
// a multi-byte character (Chinese, emoji) is never split.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class Utf8 {
 public:
  // Byte length of the well-formed sequence starting at `offset`, or 0 when it is malformed
  // (stray continuation byte, overlong form, surrogate, beyond U+10FFFF, truncated).
  static std::size_t sequenceLength(std::string_view text, std::size_t offset);
  // The text with malformed sequences and control characters (below U+0020, and U+007F) removed.
  static std::string sanitize(std::string_view text);
  // Number of code points in well-formed text.
  static std::size_t codePointCount(std::string_view text);
  // Bytes taken by the first `codePoints` code points (the whole text when it has fewer).
  static std::size_t prefixBytes(std::string_view text, std::size_t codePoints);
  // Byte offset where the last code point starts (0 for empty text).
  static std::size_t lastCodePointStart(std::string_view text);
};

}  // namespace engine
