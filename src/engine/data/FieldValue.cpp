/*
 * Converts JSON values to C++ values without coercing between kinds: a string holding digits is
 * not a number. Each read() returns false on a mismatch and writes `out` only on success, so a
 * caller's default survives a bad value. The vector and colour readers build on the float reader
 * and so share its range check.
 */
#include "engine/data/FieldValue.h"

#include <cmath>
#include <limits>

namespace engine {

bool FieldValue<double>::read(const nlohmann::json& j, double& out) {
  if (!j.is_number()) return false;
  out = j.get<double>();
  return true;
}

bool FieldValue<float>::read(const nlohmann::json& j, float& out) {
  double d = 0;
  // A double beyond float's range, such as 1e39, is refused, since the cast could not represent
  // it.
  if (!FieldValue<double>::read(j, d) || std::abs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}

bool FieldValue<int>::read(const nlohmann::json& j, int& out) {
  // Tested before is_number_integer(), which is also true for unsigned values:
  // 18446744073709551615 read as int64 would become -1 and pass the range check.
  if (j.is_number_unsigned()) {
    const auto u = j.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
    out = static_cast<int>(u);
    return true;
  }
  if (j.is_number_integer()) {
    const auto i = j.get<std::int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(i);
    return true;
  }
  if (j.is_number_float()) {
    // 3.0 is an integer written loosely; 2.5 is not.
    const double d = j.get<double>();
    // The range is checked before the cast because converting an out-of-range double to int is
    // undefined.
    if (d != std::floor(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
      return false;
    out = static_cast<int>(d);
    return true;
  }
  return false;
}

bool FieldValue<bool>::read(const nlohmann::json& j, bool& out) {
  if (!j.is_boolean()) return false;
  out = j.get<bool>();
  return true;
}

bool FieldValue<std::string>::read(const nlohmann::json& j, std::string& out) {
  if (!j.is_string()) return false;
  out = j.get<std::string>();
  return true;
}

namespace {
// Can fill part of `out` before failing: [1, "x"] writes 1 and returns false. Callers therefore
// pass a local array and copy it on success.
template <int N>
bool readFloats(const nlohmann::json& j, float* out) {
  if (!j.is_array() || j.size() != N) return false;
  for (int i = 0; i < N; ++i)
    if (!FieldValue<float>::read(j[i], out[i])) return false;
  return true;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

bool FieldValue<Vec2>::read(const nlohmann::json& j, Vec2& out) {
  float v[2];
  if (!readFloats<2>(j, v)) return false;
  out = {v[0], v[1]};
  return true;
}

bool FieldValue<Vec3>::read(const nlohmann::json& j, Vec3& out) {
  float v[3];
  if (!readFloats<3>(j, v)) return false;
  out = {v[0], v[1], v[2]};
  return true;
}

bool FieldValue<Color>::read(const nlohmann::json& j, Color& out) {
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float c[4] = {0, 0, 0, 1};
    // Reads one digit pair per channel; the length check above keeps s[i + 1] in range. "#ff8000"
    // gives 1, 128/255 (about 0.5) and 0, and alpha stays 1.
    for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
      const int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
      if (hi < 0 || lo < 0) return false;
      c[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
  float c[4] = {0, 0, 0, 1};
  // Values outside 0..1 are refused, not clamped; with three elements alpha stays 1.
  for (size_t i = 0; i < j.size(); ++i)
    if (!FieldValue<float>::read(j[i], c[i]) || c[i] < 0 || c[i] > 1) return false;
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

std::string describeJsonValue(const nlohmann::json& j) {
  constexpr size_t kMax = 40;
  std::string text = j.dump();
  if (text.size() > kMax) {
    // If a two-byte character fills bytes 39 and 40, the cut moves back to 39 and leaves it out
    // whole.
    size_t cut = kMax;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole UTF-8 characters
    text = text.substr(0, cut) + "...";
  }
  return text;
}

}  // namespace engine
