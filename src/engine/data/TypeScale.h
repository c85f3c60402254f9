#pragma once
// The game's text sizes: a small named set (caption, body, button, ...) defined once in one data
// file, so every label is set at one of a few sizes and the hierarchy reads the same on every
// screen. A label names its size ("textSize": "button"); the loader resolves the name, and an
// unknown name fails the load naming the file and the label. The file is
//
//   {"sizes": {"caption": 36, "body": 44, ...}}     (reference units of the canvas)
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class TypeScale {
 public:
  // The program's scale (empty until load()).
  static TypeScale& shared();

  // Reads `file`; all or nothing. Throws LoadError naming the file and the faulty entry.
  void load(const std::filesystem::path& file);
  // The same for a parsed document; `shown` names it in messages.
  void add(const nlohmann::json& doc, const std::string& shown);

  bool has(std::string_view name) const { return sizes_.contains(name); }
  // The size of `name` in reference units; 0 for an unknown name.
  float size(std::string_view name) const;
  // The names, smallest size first, for messages ("caption, body, button").
  std::string names() const;

 private:
  std::map<std::string, float, std::less<>> sizes_;
};

}  // namespace engine
