#pragma once
// Conversions from JSON to the plain value types a designer sets in data files. Each names what
// it expects, for error messages ("expected a number, got \"big\"").
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace engine {

// Specialised for each supported type; undefined for the rest, so an unsupported field type fails
// to compile.
template <class T>
struct FieldValue;

template <>
struct FieldValue<float> {
  static constexpr const char* expected = "a number";
  static bool read(const nlohmann::json& j, float& out);
};
template <>
struct FieldValue<double> {
  static constexpr const char* expected = "a number";
  static bool read(const nlohmann::json& j, double& out);
};
template <>
struct FieldValue<int> {
  static constexpr const char* expected = "an integer";
  static bool read(const nlohmann::json& j, int& out);
};
template <>
struct FieldValue<bool> {
  static constexpr const char* expected = "true or false";
  static bool read(const nlohmann::json& j, bool& out);
};
template <>
struct FieldValue<std::string> {
  static constexpr const char* expected = "a string";
  static bool read(const nlohmann::json& j, std::string& out);
};
template <>
struct FieldValue<Vec2> {
  static constexpr const char* expected = "[x, y]";
  static bool read(const nlohmann::json& j, Vec2& out);
};
template <>
struct FieldValue<Vec3> {
  static constexpr const char* expected = "[x, y, z]";
  static bool read(const nlohmann::json& j, Vec3& out);
};
// [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldValue<Color> {
  static constexpr const char* expected = "a colour ([r, g, b, a] in 0..1 or \"#rrggbbaa\")";
  static bool read(const nlohmann::json& j, Color& out);
};

// A short rendering of a JSON value for error messages: strings quoted, long values cut.
std::string describeJsonValue(const nlohmann::json& j);

}  // namespace engine
