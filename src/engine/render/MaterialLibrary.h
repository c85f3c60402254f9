#pragma once
// Named materials from a data file, added to an asset registry for scene files to name:
//
//   {"ArenaFloor": {"color": "#2B6CF0", "colorAbove": "#E5484D", "splitParameter": "Height",
//                   "floats": {"Height": 0}},
//    "Wall": {"color": [0.2, 0.2, 0.25], "texture": "brick"}}
//
// Every field is optional and keeps the Material default: "color" and "colorAbove" are colours
// ("#rrggbb", "#rrggbbaa" or [r, g, b(, a)] in 0..1), "splitParameter" a string, "floats" an
// object of named numbers, "texture" the name of a sprite already in the registry. A renderer
// that names a material copies it, so the registry's material is a template.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class AssetRegistry;

class MaterialLibrary {
 public:
  // Reads the file and adds its materials to `assets` (replacing ones of the same name);
  // returns how many. All or nothing: throws LoadError naming the file, material and field.
  static int load(const std::filesystem::path& file, AssetRegistry& assets);
  // The same for a parsed document; `shown` is the file's name in messages.
  static int add(const nlohmann::json& doc, const std::string& shown, AssetRegistry& assets);
};

}  // namespace engine
