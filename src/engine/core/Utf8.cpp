/*
 * Checks and cuts UTF-8 text byte by byte. sequenceLength() does the full validation and
 * sanitize() is built on it; the other functions only tell continuation bytes from the rest, so
 * their results count whole characters only for well-formed text, such as sanitize() returns.
 */
#include "engine/core/Utf8.h"

namespace engine {

namespace {
bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

std::size_t Utf8::sequenceLength(std::string_view text, std::size_t offset) {
  if (offset >= text.size()) return 0;
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[offset + i]); };
  const unsigned char lead = at(0);
  std::size_t length = 0;
  // Some lead bytes narrow the range of the second byte: E0 80 80 fails because 80 is below A0.
  unsigned char secondMin = 0x80, secondMax = 0xBF;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) secondMin = 0xA0;  // overlong
    if (lead == 0xED) secondMax = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) secondMin = 0x90;  // overlong
    if (lead == 0xF4) secondMax = 0x8F;  // beyond U+10FFFF
  } else {
    return 0;
  }
  // Must come before at(1), which would otherwise read past the end of a truncated sequence.
  if (offset + length > text.size()) return 0;
  if (at(1) < secondMin || at(1) > secondMax) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (!isContinuation(at(i))) return 0;
  return length;
}

std::string Utf8::sanitize(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = sequenceLength(text, i);
    if (n == 0) {
      // Skips one byte, not a whole sequence, so that valid text after a broken lead survives: C3
      // 41 loses C3 and keeps "A".
      ++i;
      continue;
    }
    const auto c = static_cast<unsigned char>(text[i]);
    if (n > 1 || (c >= 0x20 && c != 0x7F)) out.append(text.substr(i, n));
    i += n;
  }
  return out;
}

std::size_t Utf8::codePointCount(std::string_view text) {
  std::size_t count = 0;
  for (unsigned char c : text)
    if (!isContinuation(c)) ++count;
  return count;
}

std::size_t Utf8::prefixBytes(std::string_view text, std::size_t codePoints) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (isContinuation(static_cast<unsigned char>(text[i]))) continue;
    // Stopping at the start of the next code point takes in the last one's continuation bytes: for
    // C3 A9 21 and one code point, the result is 2.
    if (seen == codePoints) return i;
    ++seen;
  }
  return text.size();
}

std::size_t Utf8::lastCodePointStart(std::string_view text) {
  std::size_t i = text.size();
  while (i > 0) {
    --i;
    if (!isContinuation(static_cast<unsigned char>(text[i]))) return i;
  }
  return 0;
}

}  // namespace engine
