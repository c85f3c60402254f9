#pragma once
// A 64-bit FNV-1a hash: small, fast and the same on every machine, for fingerprints of the data
// files, of the game state in replays and of a replay file's own bytes.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace app {

class Fnv1a {
 public:
  void add(std::string_view bytes) {
    for (const char c : bytes) {
      hash_ ^= static_cast<unsigned char>(c);
      hash_ *= 0x100000001b3ull;
    }
  }
  // The value's bytes as they lie in memory (floats by their bits, so -0 and 0 differ).
  template <class T>
  void addValue(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    add(std::string_view(bytes, sizeof(T)));
  }
  std::uint64_t value() const { return hash_; }
  // Sixteen lower-case hex digits.
  static std::string hex(std::uint64_t value) {
    static const char digits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = digits[value & 15];
    return text;
  }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace app
